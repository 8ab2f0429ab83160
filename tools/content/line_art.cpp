/*
 * Collects a line drawing in two coverage masks, bold and fine, and turns it into pictures.
 * Shading methods first lay marks over more than the region in a scratch mask, then clipped()
 * trims them and adds them to the fine mask. Erasing affects both masks but only what is drawn so
 * far, so things behind must be drawn before things in front. The functions at the end only read
 * the finished masks.
 */
#include "line_art.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

struct Box {
  double x0, y0, x1, y1;
};

Box bounds(const Polyline& line) {
  // Needs at least one point; the shading methods return early on fewer than three.
  Box b{line[0].x, line[0].y, line[0].x, line[0].y};
  for (const Vec2& p : line) {
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

}  // namespace

LineArt::LineArt(int width, int height) : bold_(width, height), fine_(width, height) {}

void LineArt::outline(const Polyline& line, double width) { bold_.stroke(line, width); }
void LineArt::detail(const Polyline& line, double width) { fine_.stroke(line, width); }
void LineArt::taperedDetail(const Polyline& line, double width) { fine_.strokeTapered(line, 0.8, width, 0.8); }
void LineArt::taperedOutline(const Polyline& line, double width) { bold_.strokeTapered(line, 1.2, width, 1.2); }
void LineArt::boldDot(Vec2 c, double r) { bold_.dot(c, r); }
void LineArt::fineDot(Vec2 c, double r) { fine_.dot(c, r); }
void LineArt::solid(const Polyline& polygon) { bold_.fill(polygon); }

void LineArt::erase(const Polyline& polygon) {
  Mask cut(width(), height());
  cut.fill(polygon);
  bold_.subtract(cut);
  fine_.subtract(cut);
}

// Keeps the part of lines inside region and, when also is not null, inside that second polygon
// too. The lines are copied first, so the caller's mask stays unchanged.
void LineArt::clipped(const Polyline& region, const Mask& lines, const Polyline* also) {
  Mask inside(width(), height());
  inside.fill(region);
  if (also) {
    Mask second(width(), height());
    second.fill(*also);
    inside.intersect(second);
  }
  Mask kept = lines;
  kept.intersect(inside);
  fine_.unite(kept);
}

void LineArt::detailsInside(const Polyline& region, const std::vector<Polyline>& lines, double width) {
  Mask drawn(this->width(), height());
  for (const Polyline& l : lines) drawn.stroke(l, width);
  clipped(region, drawn);
}

Mask LineArt::hatchLines(const Polyline& region, double angleDegrees, double spacing, double width) const {
  const Box b = bounds(region);
  const Vec2 c{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
  // Half the box's diagonal reaches its corners at any angle. A 60 × 80 box with spacing 10 gives
  // 50 + 10 = 60, hence 13 lines from -60 to 60, each 120 long.
  const double reach = std::hypot(b.x1 - b.x0, b.y1 - b.y0) / 2 + spacing;
  Mask lines(this->width(), height());
  // The spacing must be above 0, or this loop never ends.
  for (double off = -reach; off <= reach; off += spacing) {
    const Polyline l{rotated(Vec2{c.x - reach, c.y + off}, c, angleDegrees),
                     rotated(Vec2{c.x + reach, c.y + off}, c, angleDegrees)};
    lines.stroke(l, width);
  }
  return lines;
}

void LineArt::hatch(const Polyline& region, double angleDegrees, double spacing, double width) {
  if (region.size() < 3) return;
  clipped(region, hatchLines(region, angleDegrees, spacing, width));
}

void LineArt::hatchShared(const Polyline& a, const Polyline& b, double angleDegrees, double spacing, double width) {
  if (a.size() < 3 || b.size() < 3) return;
  // The lines are placed from the bounds of a alone, so swapping a and b covers the same area but
  // can shift the lines.
  clipped(a, hatchLines(a, angleDegrees, spacing, width), &b);
}

void LineArt::crossHatch(const Polyline& region, double angleDegrees, double spacing, double width) {
  hatch(region, angleDegrees, spacing, width);
  hatch(region, angleDegrees + 90, spacing, width);
}

void LineArt::stipple(const Polyline& region, double spacing, double radius) {
  if (region.size() < 3) return;
  const Box b = bounds(region);
  Mask dots(width(), height());
  int row = 0;
  // Rows 0.866 of the spacing apart, with every second one shifted by half, put neighbouring dots
  // at equal distances: for spacing 10, a step of 5 across and 8.66 down is 10 long.
  for (double y = b.y0; y <= b.y1 + spacing; y += spacing * 0.866, ++row) {
    const double shift = (row % 2) * spacing / 2;
    // Starting and ending one spacing outside the box keeps shifted rows from leaving a bare edge.
    for (double x = b.x0 - spacing + shift; x <= b.x1 + spacing; x += spacing) dots.dot({x, y}, radius);
  }
  clipped(region, dots);
}

void LineArt::scallops(const Polyline& region, double size, double width) {
  if (region.size() < 3) return;
  const Box b = bounds(region);
  Mask arcs(this->width(), height());
  int row = 0;
  for (double y = b.y0; y <= b.y1 + size; y += size * 0.6, ++row) {
    const double shift = (row % 2) * size / 2;
    // The arc from 0 to 180 degrees is the lower half circle. At size 20 the arcs hang 10 down, in
    // rows 12 apart and shifted by 10.
    for (double x = b.x0 - size + shift; x <= b.x1 + size; x += size) arcs.stroke(arc({x, y}, size / 2, size / 2, 0, 180), width);
  }
  clipped(region, arcs);
}

void LineArt::echoes(const Polyline& closed, Vec2 centre, int count, double step, double width) {
  if (closed.size() < 3) return;
  const Box b = bounds(closed);
  const double size = std::max(b.x1 - b.x0, b.y1 - b.y0) / 2;
  for (int i = 1; i <= count; ++i) {
    // The step is measured on the longer side: a 200 × 120 shape with step 10 scales to 0.9, then
    // 0.8, moving in by 10 and 6 about its middle.
    const double s = 1 - step * i / size;
    // Stops before the outline shrinks to a point or turns inside out.
    if (s <= 0.05) break;
    fine_.stroke(scaled(closed, centre, s, s), width);
  }
}

void LineArt::sparkle(Vec2 c, double size) {
  Path p({c.x, c.y - size});
  // With the centre as control point each side bends inwards, passing a quarter of size from the
  // centre on both axes.
  p.quadTo(c, {c.x + size, c.y}).quadTo(c, {c.x, c.y + size}).quadTo(c, {c.x - size, c.y}).quadTo(c, {c.x, c.y - size});
  fine_.fill(p);
}

Image plainCover(int width, int height) {
  Image img(width, height);
  const double cx = width * 0.35, cy = height * 0.25;
  const double reach = std::hypot(width, height);
  img.shade([&](int x, int y) {
    // A soft sheen from the upper left, as on a waxed card.
    const double d = std::hypot(x - cx, y - cy) / reach;
    const double sheen = std::exp(-d * d * 6.0);
    // Brightness falls from 0.095 at the sheen's centre towards 0.045.
    const float base = static_cast<float>(0.045 + 0.05 * sheen);
    return Colour{base, base, base * 1.06f + 0.004f, 1};
  });
  return img;
}

Image composeCover(const LineArt& art) {
  Image img = plainCover(art.width(), art.height());
  const double h = art.height();
  auto silver = [&](double y, float level) {
    // Pale silver with a gentle cool-to-warm run down the card.
    const double t = y / h;
    return Colour{level * static_cast<float>(0.95 + 0.03 * t), level * 0.95f, level * static_cast<float>(1.0 - 0.03 * t), 1};
  };
  img.paintWith(art.fine(), [&](int, int y) { return silver(y, 0.80f); });
  // Bold comes last, so it lies over the fine lines where they cross.
  img.paintWith(art.bold(), [&](int, int y) { return silver(y, 0.97f); });
  return img;
}

Image composeRevealed(const LineArt& art, const Image& sheet) {
  Image img = plainCover(art.width(), art.height());
  // The sheet is read at the art's own coordinates, so it must be at least as large.
  img.paintWith(art.fine(), [&](int x, int y) { return sheet.at(x, y); }, 0.9f);
  img.paintWith(art.bold(), [&](int x, int y) { return sheet.at(x, y); });
  return img;
}

Image lineWeights(const LineArt& art, const LineArt& leaveOut) {
  Image img(art.width(), art.height(), Colour{0, 0, 0, 1});
  img.shade([&](int x, int y) {
    // Even a trace of leaveOut clears the pixel, including where the subject crosses it. Both
    // drawings need the same size.
    const bool left = leaveOut.bold().at(x, y) > 0 || leaveOut.fine().at(x, y) > 0;
    const float w = left ? 0.0f : std::max(art.bold().at(x, y), art.fine().at(x, y));
    return Colour{w, w, w, 1};
  });
  return img;
}

}  // namespace content
