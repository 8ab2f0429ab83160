// The brush pictures stamped into the scratch mask, 64 × 64:
// "brush/soft" — round, full strength in the middle and falling smoothly to
//   0 at the rim; "brush/hard" — round with only a one-pixel soft edge.
// Both are premultiplied white: red, green, blue and alpha carry the same
// strength, so a brush shader may read any channel.
#pragma once

#include <vector>

#include "picture_job.h"

namespace content {

inline constexpr int kBrushSize = 64;

std::vector<PictureJob> brushJobs();

}  // namespace content
