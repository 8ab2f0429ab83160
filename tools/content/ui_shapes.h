// The stretchable and round UI backgrounds, drawn white (with light shading)
// so the layout tints them with the image colour. Sizes and nine-slice
// borders: ui_sprites.h.
#pragma once

#include <vector>

#include "picture_job.h"

namespace content {

std::vector<Picture> uiShapes();

}  // namespace content
