// The background patterns that show through the scratched cover:
// "ptnImg/<id>" (kPictureWidth × kPictureHeight, opaque) and their picker
// miniatures "ptnImg/mini/<id>" (kPatternMiniWidth × kPatternMiniHeight), for
// ids kFirstPatternId + index, index 0 .. kPatternCount − 1. Index 0, the
// default of every picture, is the rainbow.
#pragma once

#include <string>
#include <vector>

#include "image.h"
#include "picture_job.h"

namespace content {

// The sheet of pattern `index` at the given size; the same arguments always
// give the same pixels.
Image renderPattern(int index, int width, int height);
// A short name of pattern `index` ("rainbow", "gold", ...).
std::string patternName(int index);

std::vector<PictureJob> patternJobs();

}  // namespace content
