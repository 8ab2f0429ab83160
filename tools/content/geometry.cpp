/*
 * Turns angles, curves and shapes into lists of points. The round shapes and polygons are sampled
 * through onEllipse, while Path flattens Bézier pieces onto the end of a growing point list.
 * Closed shapes repeat their first point exactly at the end, so later code sees no tiny gap from
 * rounding. The transforms copy their input and keep the point order, and section cuts a line by
 * distance travelled rather than by point index.
 */
#include "geometry.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

constexpr double kPi = 3.14159265358979323846;

double rad(double degrees) { return degrees * kPi / 180.0; }

// Segments for a curve whose control polygon is `len` pixels long.
int stepsFor(double len) { return std::clamp(static_cast<int>(len / 3.0), 4, 400); }

}  // namespace

double length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
double distance(Vec2 a, Vec2 b) { return length(a - b); }

// The usual rotation formula turns clockwise here because y points down: with the centre at the
// origin, (10, 0) turned by 90 degrees becomes (0, 10), which is below it.
Vec2 rotated(Vec2 p, Vec2 centre, double degrees) {
  const double c = std::cos(rad(degrees)), s = std::sin(rad(degrees));
  const Vec2 d = p - centre;
  return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
}

Vec2 onEllipse(Vec2 centre, double rx, double ry, double degrees) {
  return {centre.x + rx * std::cos(rad(degrees)), centre.y + ry * std::sin(rad(degrees))};
}

Polyline arc(Vec2 centre, double rx, double ry, double a0, double a1) {
  const double span = std::fabs(a1 - a0);
  // Steps are about 2.5 pixels along the larger radius, within 6 to 720 segments. A full circle of
  // radius 30 has a length of 188.5, giving 75 segments and 76 points.
  const int n = std::clamp(static_cast<int>(rad(span) * std::max(rx, ry) / 2.5), 6, 720);
  Polyline out;
  out.reserve(n + 1);
  for (int i = 0; i <= n; ++i) out.push_back(onEllipse(centre, rx, ry, a0 + (a1 - a0) * i / n));
  return out;
}

Polyline circle(Vec2 centre, double r) { return ellipse(centre, r, r); }

Polyline ellipse(Vec2 centre, double rx, double ry, double rotationDegrees) {
  Polyline out = arc(centre, rx, ry, 0, 360);
  // The sine and cosine of 360 degrees are not exactly those of 0 in floating point, so the last
  // point is overwritten. This comes before the turn, which then moves both copies identically.
  out.back() = out.front();
  if (rotationDegrees != 0) out = rotated(out, centre, rotationDegrees);
  return out;
}

Polyline roundedRect(double x0, double y0, double x1, double y1, double radius) {
  // The radius is limited to half the shorter side, so opposite corners cannot overlap: a 40 by 20
  // box with radius 15 gets 10.
  const double r = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
  Polyline out;
  // Adds a quarter turn starting at a0. The corners run clockwise from the top right, and the
  // straight sides arise from joining one arc's end to the next one's start.
  auto corner = [&](Vec2 c, double a0) {
    Polyline a = arc(c, r, r, a0, a0 + 90);
    out.insert(out.end(), a.begin(), a.end());
  };
  corner({x1 - r, y0 + r}, 270);
  corner({x1 - r, y1 - r}, 0);
  corner({x0 + r, y1 - r}, 90);
  corner({x0 + r, y0 + r}, 180);
  out.push_back(out.front());
  return out;
}

Polyline star(Vec2 centre, double outer, double inner, int points, double rotationDegrees) {
  Polyline out;
  // Even steps lie on the outer radius and odd ones on the inner. With 5 points the step is 36
  // degrees, and step 10 falls on the first corner again. points must be at least 1.
  for (int i = 0; i <= 2 * points; ++i) {
    const double a = -90 + rotationDegrees + 180.0 * i / points;
    const double r = (i % 2 == 0) ? outer : inner;
    out.push_back(onEllipse(centre, r, r, a));
  }
  out.back() = out.front();
  return out;
}

Polyline regularPolygon(Vec2 centre, double r, int corners, double rotationDegrees) {
  Polyline out;
  for (int i = 0; i <= corners; ++i) out.push_back(onEllipse(centre, r, r, -90 + rotationDegrees + 360.0 * i / corners));
  out.back() = out.front();
  return out;
}

Polyline translated(const Polyline& line, Vec2 by) {
  Polyline out = line;
  for (Vec2& p : out) p = p + by;
  return out;
}

Polyline scaled(const Polyline& line, Vec2 centre, double sx, double sy) {
  Polyline out = line;
  for (Vec2& p : out) p = {centre.x + (p.x - centre.x) * sx, centre.y + (p.y - centre.y) * sy};
  return out;
}

Polyline rotated(const Polyline& line, Vec2 centre, double degrees) {
  Polyline out = line;
  for (Vec2& p : out) p = rotated(p, centre, degrees);
  return out;
}

Polyline mirroredX(const Polyline& line, double axisX) {
  Polyline out = line;
  for (Vec2& p : out) p.x = 2 * axisX - p.x;
  // With the axis at 48, x = 26 becomes 70. The point order stays, so a clockwise outline becomes
  // anticlockwise.
  return out;
}

Polyline reversed(const Polyline& line) { return Polyline(line.rbegin(), line.rend()); }

Path& Path::lineTo(Vec2 p) {
  points_.push_back(p);
  return *this;
}

Path& Path::quadTo(Vec2 c, Vec2 p) {
  const Vec2 a = current();
  // One segment per 3 pixels of control polygon, which is never shorter than the curve: 30 pixels
  // give 10 segments, and 5 pixels are raised to the minimum of 4.
  const int n = stepsFor(distance(a, c) + distance(c, p));
  // Starts at 1 because the current point is already stored; the last step has t = 1 and lands
  // exactly on p.
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n, u = 1 - t;
    points_.push_back(a * (u * u) + c * (2 * u * t) + p * (t * t));
  }
  return *this;
}

Path& Path::cubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
  const Vec2 a = current();
  const int n = stepsFor(distance(a, c1) + distance(c1, c2) + distance(c2, p));
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n, u = 1 - t;
    points_.push_back(a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p * (t * t * t));
  }
  return *this;
}

Path& Path::append(const Polyline& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    // A repeated joint would leave a zero-length segment, so a first point within 1e-9 of the
    // current one is dropped.
    if (i == 0 && distance(line[0], current()) < 1e-9) continue;
    points_.push_back(line[i]);
  }
  return *this;
}

Path& Path::close() {
  // The constructor stores a start point, so front() and back() are valid even on a path with no
  // pieces.
  if (distance(points_.front(), current()) > 1e-9) points_.push_back(points_.front());
  return *this;
}

double pathLength(const Polyline& line) {
  double len = 0;
  for (size_t i = 1; i < line.size(); ++i) len += distance(line[i - 1], line[i]);
  return len;
}

Polyline section(const Polyline& line, double t0, double t1) {
  Polyline out;
  if (line.size() < 2) return line;
  const double total = pathLength(line);
  // Fractions become distances. For segments of 10 and 20 pixels, 0.5 to 1 means 15 to 30: the
  // first segment is skipped and the second is entered a quarter of the way along.
  const double s0 = total * std::clamp(t0, 0.0, 1.0), s1 = total * std::clamp(t1, 0.0, 1.0);
  double at = 0;
  for (size_t i = 1; i < line.size(); ++i) {
    const double seg = distance(line[i - 1], line[i]);
    const double next = at + seg;
    // Keeps segments that touch the wanted range. The seg > 0 test skips repeated points, which
    // would divide by zero below, so a line of zero length yields an empty result.
    if (next >= s0 && at <= s1 && seg > 0) {
      const double a = std::max(s0, at), b = std::min(s1, next);
      if (out.empty()) out.push_back(lerp(line[i - 1], line[i], (a - at) / seg));
      out.push_back(lerp(line[i - 1], line[i], (b - at) / seg));
    }
    at = next;
  }
  return out;
}

}  // namespace content
