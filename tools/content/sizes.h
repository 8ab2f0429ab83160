// Sizes and ids of the generated pictures, shared by every generator.
//
// Pictures (covers, plain cover, patterns) are 720 × 1080, portrait 2:3: on a
// 9:16 phone the card can span the width and still leave a third of the
// height for the banner and controls; on 3:4 it fits by height with room at
// the sides. Both sides divide by 4, so the mask keeps whole pixels at every
// render-target quality (720 × 1080, 360 × 540, 180 × 270).
#pragma once

namespace content {

inline constexpr int kPictureWidth = 720;
inline constexpr int kPictureHeight = 1080;
// Gallery tiles: a third of the picture in each direction.
inline constexpr int kGalleryMiniWidth = 240;
inline constexpr int kGalleryMiniHeight = 360;
// Pattern picker tiles and the pattern button: a quarter of the picture.
inline constexpr int kPatternMiniWidth = 180;
inline constexpr int kPatternMiniHeight = 270;

inline constexpr int kFirstItemId = 100000;
inline constexpr int kItemCount = 16;
inline constexpr int kFirstPatternId = 200000;
inline constexpr int kPatternCount = 10;

}  // namespace content
