// The browser app's own pictures, "webapp/<name>": the home-screen icons at
// 192 and 512 pixels (a rounded card on transparent corners), the maskable
// 512-pixel icon (full bleed, the drawing inside the central circle of 80 %
// that every launcher mask keeps), the 180-pixel touch icon (opaque, full
// bleed) and the 32-pixel favicon. Each shows the app at a glance: a dark
// cover with a scratched swoosh through which the rainbow sheet shows. The
// web build puts them beside the page; they are not resources of the app.
#pragma once

#include <vector>

#include "picture_job.h"

namespace content {

std::vector<PictureJob> appIconJobs();

}  // namespace content
