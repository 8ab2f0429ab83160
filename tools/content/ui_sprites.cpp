/*
 * Offers the shape and icon builders as two separate picture jobs.
 */
#include "ui_sprites.h"

#include "icons.h"
#include "ui_shapes.h"

namespace content {

std::vector<PictureJob> uiJobs() { return {uiShapes, icons}; }

}  // namespace content
