// Region copy: copies a rectangle of pixels from one render target into
// another, exactly (no filtering, no blending, no shader).
//
// `region` is in pixels of `from` (origin bottom-left); it lands with its
// bottom-left corner at `at` in `to`. The region is clipped to both targets;
// nothing happens when either target is not valid or nothing is left. The
// copy is queued on the GPU like any draw: later draws and read-backs see it.
#pragma once

#include <glm/vec2.hpp>

#include "platform/render/render_target.h"

namespace pel {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(width) * height; }
  // The smallest rectangle holding both (an empty one counts as nothing).
  PixelRect united(const PixelRect& other) const;
  // The part inside `other`.
  PixelRect clipped(const PixelRect& other) const;
  bool operator==(const PixelRect&) const = default;
};

void copyRegion(const RenderTarget& from, PixelRect region, RenderTarget& to, glm::ivec2 at);

}  // namespace pel
