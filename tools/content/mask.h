// Coverage masks: one float per pixel, 0 = empty, 1 = fully covered.
// Shapes are rasterised anti-aliased: strokes by their distance to each
// segment (round caps and joins), fills by exact horizontal coverage on
// several sub-scanlines with the non-zero winding rule. Drawing takes the
// maximum with what is there, so overlapping strokes join without seams.
// Pixel (x, y) covers the square [x, x+1) × [y, y+1).
#pragma once

#include <cstddef>
#include <vector>

#include "geometry.h"

namespace content {

class Mask {
 public:
  Mask(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  float at(int x, int y) const { return data_[static_cast<std::size_t>(y) * width_ + x]; }
  float& at(int x, int y) { return data_[static_cast<std::size_t>(y) * width_ + x]; }

  // A line of constant width along the points; `closed` joins the end to the start.
  void stroke(const Polyline& line, double width, float value = 1.0f);
  // A line whose width goes linearly from `startWidth` to `endWidth`
  // through `midWidth` at the middle of its length.
  void strokeTapered(const Polyline& line, double startWidth, double midWidth, double endWidth, float value = 1.0f);
  // A filled disc.
  void dot(Vec2 centre, double radius, float value = 1.0f);
  // The inside of a closed polygon (non-zero winding).
  void fill(const Polyline& polygon, float value = 1.0f);

  // this = max(this, other).
  void unite(const Mask& other);
  // this = this × (1 − other): cuts `other` out.
  void subtract(const Mask& other);
  // this = this × other: keeps only what lies inside `other`.
  void intersect(const Mask& other);
  void clear(float value = 0.0f);

 private:
  void capsule(Vec2 a, Vec2 b, double ra, double rb, float value);

  int width_;
  int height_;
  std::vector<float> data_;
};

}  // namespace content
