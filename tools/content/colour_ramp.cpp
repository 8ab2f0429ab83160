/*
 * Eases a value between two edges and blends colours between neighbouring stops.
 */
#include "colour_ramp.h"

#include <algorithm>

namespace content {

double smoothstep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

Colour ColourRamp::at(double t) const {
  if (t <= stops_.front().first) return stops_.front().second;
  // An earlier return has handled any t at or below stop i - 1. Between stops at 0 and 2, t = 0.5
  // blends a quarter of the way.
  for (size_t i = 1; i < stops_.size(); ++i) {
    if (t <= stops_[i].first) {
      const double span = stops_[i].first - stops_[i - 1].first;
      return mix(stops_[i - 1].second, stops_[i].second, span > 0 ? (t - stops_[i - 1].first) / span : 1.0);
    }
  }
  return stops_.back().second;
}

}  // namespace content
