// Plane geometry for the content pictures: points and open or closed
// polylines in pixel coordinates (x right, y down, origin at the top-left
// corner of the picture). Curves are flattened into polylines here, finely
// enough that the rasteriser draws them smooth; every function is a pure
// function of its arguments.
#pragma once

#include <vector>

namespace content {

struct Vec2 {
  double x = 0;
  double y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(double s, Vec2 a) { return {a.x * s, a.y * s}; }
inline Vec2 lerp(Vec2 a, Vec2 b, double t) { return a + (b - a) * t; }
double length(Vec2 a);
double distance(Vec2 a, Vec2 b);
// `p` turned by `degrees` (clockwise on screen, since y points down) about `centre`.
Vec2 rotated(Vec2 p, Vec2 centre, double degrees);

using Polyline = std::vector<Vec2>;

// Point on an ellipse: angle in degrees, 0 = right, 90 = down.
Vec2 onEllipse(Vec2 centre, double rx, double ry, double degrees);

// Arc of an ellipse from angle a0 to a1 (degrees, either direction).
Polyline arc(Vec2 centre, double rx, double ry, double a0, double a1);
// Closed circle / ellipse (first point repeated at the end).
Polyline circle(Vec2 centre, double r);
Polyline ellipse(Vec2 centre, double rx, double ry, double rotationDegrees = 0);
// Closed rounded rectangle.
Polyline roundedRect(double x0, double y0, double x1, double y1, double radius);
// Closed star polygon; the first outer point is straight up when rotation is 0.
Polyline star(Vec2 centre, double outer, double inner, int points, double rotationDegrees = 0);
// Closed regular polygon, first corner straight up when rotation is 0.
Polyline regularPolygon(Vec2 centre, double r, int corners, double rotationDegrees = 0);

// Every point moved, scaled about `centre`, turned about `centre`.
Polyline translated(const Polyline& line, Vec2 by);
Polyline scaled(const Polyline& line, Vec2 centre, double sx, double sy);
Polyline rotated(const Polyline& line, Vec2 centre, double degrees);
// Mirror image across the vertical line x = axisX.
Polyline mirroredX(const Polyline& line, double axisX);
// Same points in reverse order.
Polyline reversed(const Polyline& line);

// Builds a polyline from straight and curved pieces.
class Path {
 public:
  explicit Path(Vec2 start) { points_.push_back(start); }
  Path& lineTo(Vec2 p);
  Path& quadTo(Vec2 control, Vec2 p);
  Path& cubicTo(Vec2 c1, Vec2 c2, Vec2 p);
  // Appends another polyline, skipping its first point when it repeats the last.
  Path& append(const Polyline& line);
  // Joins the end back to the start.
  Path& close();
  Vec2 current() const { return points_.back(); }
  const Polyline& points() const { return points_; }
  operator const Polyline&() const { return points_; }

 private:
  Polyline points_;
};

// Part of a polyline between fractions t0 and t1 of its length.
Polyline section(const Polyline& line, double t0, double t1);
// Total length of a polyline.
double pathLength(const Polyline& line);

}  // namespace content
