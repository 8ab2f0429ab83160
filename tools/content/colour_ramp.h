// Smooth helpers for the pattern sheets: clamped smoothstep and a colour ramp
// that interpolates linearly between stops placed at increasing positions.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "image.h"

namespace content {

double smoothstep(double edge0, double edge1, double x);

class ColourRamp {
 public:
  ColourRamp(std::initializer_list<std::pair<double, Colour>> stops) : stops_(stops) {}
  // Colour at position t (clamped to the first and last stop).
  Colour at(double t) const;

 private:
  std::vector<std::pair<double, Colour>> stops_;
};

}  // namespace content
