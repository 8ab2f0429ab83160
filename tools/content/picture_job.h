// A picture to write (resource path without extension, and its pixels) and a
// job that makes one or more of them. Jobs share nothing mutable, so they can
// run in any order or in parallel and still give the same files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "image.h"

namespace content {

struct Picture {
  std::string path;  // e.g. "Surface/100000"; the writer adds ".png"
  Image image;
  // Nine-slice border in pixels (left, bottom, right, top); when set, the
  // writer also writes "<path>.import.json" so the sprite slices instead of
  // stretching.
  int sliceBorder = 0;
};

using PictureJob = std::function<std::vector<Picture>()>;

}  // namespace content
