// The icons "ui/icon_<name>", 96 × 96, white on transparent, drawn with
// 7-pixel round-capped strokes inside a 12-pixel margin so they stay legible
// down to about 32 pixels.
#pragma once

#include <vector>

#include "picture_job.h"

namespace content {

std::vector<Picture> icons();

}  // namespace content
