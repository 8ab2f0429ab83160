// The brush pictures stamped into the scratch mask, 64 × 64:
// "brush/soft" — round, full strength in the middle and falling smoothly to
//   0 at the rim; "brush/hard" — round with only a one-pixel soft edge.
// Brush pictures use straight (not premultiplied) alpha, as PNG stores it:
// a stamp's strength at a pixel is red times alpha. Both brushes here are
// white (red, green and blue 1) with the strength in alpha, so the stamp
// adds exactly the alpha channel to the mask.
#pragma once

#include <vector>

#include "picture_job.h"

namespace content {

inline constexpr int kBrushSize = 64;

std::vector<PictureJob> brushJobs();

}  // namespace content
