// The UI sprites under "ui/": white shapes for the UI to tint (buttons,
// panel, slider parts, frame) and white icons on transparent, 96 × 96. The
// nine-slice borders of the stretchable sprites are listed in README.md and
// as constants here.
#pragma once

#include <vector>

#include "picture_job.h"

namespace content {

inline constexpr int kIconSize = 96;
// Rounded button, 96 × 96, corner radius 28: slice 32 px on every side.
inline constexpr int kButtonSize = 96;
inline constexpr int kButtonBorder = 32;
// Round icon button, 128 × 128 (not stretched).
inline constexpr int kRoundButtonSize = 128;
// Panel background, 128 × 128, corner radius 36: slice 40 px on every side.
inline constexpr int kPanelSize = 128;
inline constexpr int kPanelBorder = 40;
// Slider track and fill, 64 × 32, fully round ends: slice 16 px on every side.
inline constexpr int kSliderBarWidth = 64;
inline constexpr int kSliderBarHeight = 32;
inline constexpr int kSliderBarBorder = 16;
// Slider handle, 64 × 64 (not stretched).
inline constexpr int kSliderHandleSize = 64;
// Selection frame (outline only), 96 × 96, radius 28: slice 32 px.
inline constexpr int kFrameSize = 96;
inline constexpr int kFrameBorder = 32;

std::vector<PictureJob> uiJobs();

}  // namespace content
