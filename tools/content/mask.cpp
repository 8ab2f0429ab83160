/*
 * Rasterises strokes, dots and polygons into a buffer of float coverage and combines whole buffers
 * pixel by pixel. Strokes and dots all end in capsule(), which measures distances, while fill()
 * accumulates spans along sub-rows. Both keep the larger of the old and new value, so the order of
 * drawing calls does not change the result. The combining methods walk both buffers by the same
 * flat index, so the two masks must have equal dimensions.
 */
#include "mask.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// Sub-scanlines per pixel row for fills.
constexpr int kSubRows = 5;
// Long segments are cut into pieces of at most this length so that each
// piece's bounding box stays tight.
constexpr double kPieceLength = 16.0;

// A place where a sub-row meets a polygon edge; winding is +1 for an edge running towards larger y
// and -1 for the other way.
struct Crossing {
  double x;
  int winding;
};

}  // namespace

Mask::Mask(int width, int height) : width_(width), height_(height), data_(static_cast<size_t>(width) * height, 0.0f) {}

// Finds the nearest point on the segment for each pixel centre and compares that distance with the
// radius interpolated there. The box is cut to the image, so shapes wholly outside draw nothing.
void Mask::capsule(Vec2 a, Vec2 b, double ra, double rb, float value) {
  const double rmax = std::max(ra, rb);
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - rmax - 1)));
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + rmax + 1)));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - rmax - 1)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + rmax + 1)));
  const Vec2 d = b - a;
  const double len2 = d.x * d.x + d.y * d.y;
  for (int y = y0; y <= y1; ++y) {
    const double py = y + 0.5;
    float* row = &data_[static_cast<size_t>(y) * width_];
    for (int x = x0; x <= x1; ++x) {
      const double px = x + 0.5;
      // A zero-length segment, which is what dot() passes, would divide by zero; t = 0 makes it a
      // disc of radius ra.
      double t = len2 > 0 ? ((px - a.x) * d.x + (py - a.y) * d.y) / len2 : 0.0;
      t = std::clamp(t, 0.0, 1.0);
      const double cx = a.x + d.x * t - px, cy = a.y + d.y * t - py;
      const double dist = std::sqrt(cx * cx + cy * cy);
      // Below half a pixel the radius scales the brightness instead: r = 0.25 gives 0.5 on the
      // centre line. At r = 0.5 both formulas agree, so a taper shows no step.
      const double r = ra + (rb - ra) * t;
      // Thin lines keep their weight by fading instead of vanishing.
      const double cov = r >= 0.5 ? std::clamp(r + 0.5 - dist, 0.0, 1.0) : std::clamp(1.0 - dist, 0.0, 1.0) * 2 * r;
      const float v = static_cast<float>(cov) * value;
      if (v > row[x]) row[x] = v;
    }
  }
}

void Mask::stroke(const Polyline& line, double width, float value) {
  strokeTapered(line, width, width, width, value);
}

void Mask::strokeTapered(const Polyline& line, double startWidth, double midWidth, double endWidth, float value) {
  if (line.empty()) return;
  if (line.size() == 1) {
    dot(line[0], startWidth / 2, value);
    return;
  }
  const double total = std::max(pathLength(line), 1e-9);
  auto widthAt = [&](double s) {
    const double t = s / total;
    // With widths 2, 10 and 4, a quarter of the way along gives 6 and three quarters gives 7.
    return t < 0.5 ? startWidth + (midWidth - startWidth) * (t * 2) : midWidth + (endWidth - midWidth) * (t * 2 - 1);
  };
  double at = 0;
  for (size_t i = 1; i < line.size(); ++i) {
    const Vec2 a = line[i - 1], b = line[i];
    const double seg = distance(a, b);
    // A 40 pixel segment becomes 3 pieces; a zero-length one still gets one piece, so repeated
    // points leave a dot.
    const int pieces = std::max(1, static_cast<int>(std::ceil(seg / kPieceLength)));
    for (int k = 0; k < pieces; ++k) {
      const double t0 = static_cast<double>(k) / pieces, t1 = static_cast<double>(k + 1) / pieces;
      capsule(lerp(a, b, t0), lerp(a, b, t1), widthAt(at + seg * t0) / 2, widthAt(at + seg * t1) / 2, value);
    }
    at += seg;
  }
}

void Mask::dot(Vec2 centre, double radius, float value) { capsule(centre, centre, radius, radius, value); }

// The last point is joined to the first by the modulo below, so the polygon may or may not repeat
// its first point.
void Mask::fill(const Polyline& polygon, float value) {
  if (polygon.size() < 3) return;
  double minY = polygon[0].y, maxY = polygon[0].y;
  for (const Vec2& p : polygon) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)));
  std::vector<double> acc(width_ + 2);
  std::vector<Crossing> xs;
  const size_t n = polygon.size();
  for (int y = y0; y <= y1; ++y) {
    std::fill(acc.begin(), acc.end(), 0.0);
    bool any = false;
    for (int s = 0; s < kSubRows; ++s) {
      const double sy = y + (s + 0.5) / kSubRows;
      xs.clear();
      for (size_t i = 0; i < n; ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        if (a.y == b.y) continue;
        const bool up = a.y < b.y;
        const double lo = up ? a.y : b.y, hi = up ? b.y : a.y;
        // The half-open range counts a vertex lying exactly on the sub-row once when the outline
        // passes through it, which keeps the winding sum balanced.
        if (sy < lo || sy >= hi) continue;
        xs.push_back({a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y), up ? 1 : -1});
      }
      if (xs.size() < 2) continue;
      std::sort(xs.begin(), xs.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
      int wind = 0;
      // The running sum after crossing i holds up to crossing i + 1. Sums of 1, 2, 1, 0 fill an
      // overlap, while 1, 0, 1, 0 leave a hole.
      for (size_t i = 0; i + 1 < xs.size(); ++i) {
        wind += xs[i].winding;
        if (wind == 0) continue;
        // Span [xa, xb) of this sub-row is inside.
        const double xa = std::clamp(xs[i].x, 0.0, static_cast<double>(width_));
        const double xb = std::clamp(xs[i + 1].x, 0.0, static_cast<double>(width_));
        if (xb <= xa) continue;
        any = true;
        const int ia = static_cast<int>(std::floor(xa)), ib = static_cast<int>(std::floor(xb));
        if (ia == ib) {
          acc[ia] += xb - xa;
        } else {
          // A span from 2.25 to 5.5 adds 0.75 to pixel 2, 1 to pixels 3 and 4, and 0.5 to pixel 5.
          acc[ia] += (ia + 1) - xa;
          for (int x = ia + 1; x < ib; ++x) acc[x] += 1.0;
          if (ib < width_) acc[ib] += xb - ib;
        }
      }
    }
    if (!any) continue;
    float* row = &data_[static_cast<size_t>(y) * width_];
    for (int x = 0; x < width_; ++x) {
      const float v = static_cast<float>(std::min(1.0, acc[x] / kSubRows)) * value;
      if (v > row[x]) row[x] = v;
    }
  }
}

void Mask::unite(const Mask& other) {
  for (size_t i = 0; i < data_.size(); ++i) data_[i] = std::max(data_[i], other.data_[i]);
}

void Mask::subtract(const Mask& other) {
  for (size_t i = 0; i < data_.size(); ++i) data_[i] *= 1.0f - other.data_[i];
}

void Mask::intersect(const Mask& other) {
  for (size_t i = 0; i < data_.size(); ++i) data_[i] *= other.data_[i];
}

void Mask::clear(float value) { std::fill(data_.begin(), data_.end(), value); }

}  // namespace content
