// The cover pictures: "Surface/<id>" for the 16 item ids (scratch-art line
// drawings, opaque, kPictureWidth × kPictureHeight), their gallery tiles
// "Surface/mini/<id>" (the drawing with its lines in the default rainbow,
// kGalleryMiniWidth × kGalleryMiniHeight), their line weights
// "Surface/lines/<id>" (what the progress measure weighs; lineWeights() in
// line_art.h), the finished colour pictures
// "Surface/color/<id>" the mask painter reveals (the drawing with its lines
// in the default rainbow, full size) and the plain cover "blckCover".
#pragma once

#include <vector>

#include "picture_job.h"

namespace content {

std::vector<PictureJob> coverJobs();

}  // namespace content
