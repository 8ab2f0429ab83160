/*
 * Turns a rectangle and a sprite frame into textured quads. buildImageQuads fits the aspect,
 * builds the position-to-texture map and hands over to one builder by drawing type. Simple and
 * filled images read their coordinates from that map, while sliced and tiled ones work out their
 * own. Radial fills cut the rectangle with two half-planes per wedge and send the remaining
 * polygon out as triangles. The builders append to `out` and leave what it already holds.
 */
#include "platform/ui/image_mesh.h"

#include <algorithm>
#include <cmath>

namespace pel {
namespace {
constexpr float kPi = 3.14159265358979f;

// Position in the rectangle to texture coordinate, by the affine map that
// takes the rectangle onto the sprite's texture rectangle.
struct UvMap {
  Rect rect, uv;
  glm::vec2 operator()(glm::vec2 p) const {
    // A rectangle without width maps to the sprite's left edge instead of dividing by zero.
    const float tx = rect.width != 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
    const float ty = rect.height != 0.0f ? (p.y - rect.y) / rect.height : 0.0f;
    return {uv.x + tx * uv.width, uv.y + ty * uv.height};
  }
};

Rect uvRectOf(const SpriteFrame* f) {
  if (!f || f->textureSize.x <= 0.0f || f->textureSize.y <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
  // Pixels become shares of the texture: a 32 by 32 sprite at (64, 0) in a 128 by 64 texture gives
  // {0.5, 0, 0.25, 0.5}.
  return {f->rect.x / f->textureSize.x, f->rect.y / f->textureSize.y, f->rect.width / f->textureSize.x,
          f->rect.height / f->textureSize.y};
}

float unitsPerPixel(const SpriteFrame& f, const ImageShape& s) {
  // The floor keeps a zero or negative multiplier from reaching the division. A sprite of 200
  // pixels per unit with multiplier 1 gives 0.5 units per pixel.
  const float ppu = f.pixelsPerUnit * std::max(s.pixelsPerUnitMultiplier, 1e-6f);
  return ppu > 0.0f ? kReferencePixelsPerUnit / ppu : 1.0f;
}

Rect aspectFitted(const Rect& r, const SpriteFrame& f) {
  if (f.rect.width <= 0.0f || f.rect.height <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
  const float spriteAspect = f.rect.width / f.rect.height;
  Rect out = r;
  // A rectangle wider than the sprite's aspect loses width, otherwise height. A square sprite in
  // 200 by 100 becomes 100 wide and moves right by 50.
  if (r.width / r.height > spriteAspect) {
    out.width = r.height * spriteAspect;
    out.x += (r.width - out.width) * 0.5f;
  } else {
    out.height = r.width / spriteAspect;
    out.y += (r.height - out.height) * 0.5f;
  }
  return out;
}

void addTriangle(std::vector<UiVertex>& out, glm::vec2 a, glm::vec2 b, glm::vec2 c, const UvMap& uv,
                 const glm::vec4& color) {
  // The last corner goes in twice, so a triangle takes four vertices like every other quad.
  for (glm::vec2 p : {a, b, c, c}) out.push_back({{p.x, p.y, 0.0f}, uv(p), color});
}

void simple(const Rect& r, const UvMap& uv, const glm::vec4& color, std::vector<UiVertex>& out) {
  const glm::vec2 p0(r.x, r.y), p1(r.xMax(), r.yMax());
  addQuad(out, p0, p1, uv(p0), uv(p1), color);
}

void sliced(const Rect& r, const SpriteFrame& f, const ImageShape& s, const glm::vec4& color,
            std::vector<UiVertex>& out) {
  const float k = unitsPerPixel(f, s);
  glm::vec4 b = f.border * k;  // left, bottom, right, top in units
  // Borders wider than the rectangle shrink in proportion.
  if (b.x + b.z > r.width && b.x + b.z > 0.0f) b.x = b.x * r.width / (b.x + b.z), b.z = r.width - b.x;
  // Bottom 30 and top 10 in a height of 20 become 15 and 5. The second border is the remainder, so
  // the two meet and the middle row is left without height.
  if (b.y + b.w > r.height && b.y + b.w > 0.0f) b.y = b.y * r.height / (b.y + b.w), b.w = r.height - b.y;
  const float xs[4] = {r.x, r.x + b.x, r.xMax() - b.z, r.xMax()};
  const float ys[4] = {r.y, r.y + b.y, r.yMax() - b.w, r.yMax()};
  const glm::vec2 t = f.textureSize;
  // The texture cuts use the border in sprite pixels, not the scaled or shrunk `b`, so a squeezed
  // corner still shows its whole picture.
  const float us[4] = {f.rect.x / t.x, (f.rect.x + f.border.x) / t.x, (f.rect.xMax() - f.border.z) / t.x,
                       f.rect.xMax() / t.x};
  const float vs[4] = {f.rect.y / t.y, (f.rect.y + f.border.y) / t.y, (f.rect.yMax() - f.border.w) / t.y,
                       f.rect.yMax() / t.y};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !s.fillCenter) continue;
      // Drops cells without area, which come from a zero border or from borders that fill the
      // rectangle.
      if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
      addQuad(out, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]}, {us[col + 1], vs[row + 1]},
              color);
    }
}

void tiled(const Rect& r, const SpriteFrame& f, const ImageShape& s, const glm::vec4& color,
           std::vector<UiVertex>& out) {
  const float k = unitsPerPixel(f, s);
  const glm::vec2 tile(f.rect.width * k, f.rect.height * k);
  const Rect uv = uvRectOf(&f);
  // The loops below advance by the tile size and would not end with a step of zero.
  if (tile.x <= 0.0f || tile.y <= 0.0f) return;
  for (float y = r.y; y < r.yMax(); y += tile.y)
    for (float x = r.x; x < r.xMax(); x += tile.x) {
      const glm::vec2 p0(x, y), p1(std::min(x + tile.x, r.xMax()), std::min(y + tile.y, r.yMax()));
      // In a width of 250 with tiles of 100, the third column is 50 wide; its part.x is 0.5, so it
      // samples the left half of the sprite.
      const glm::vec2 part = (p1 - p0) / tile;  // the cut share of the last tiles
      addQuad(out, p0, p1, {uv.x, uv.y}, {uv.x + uv.width * part.x, uv.y + uv.height * part.y}, color);
    }
}

// Keeps the part of a convex polygon on the left of the directed line
// through `c` along `dir` (Sutherland-Hodgman against one half-plane).
std::vector<glm::vec2> clipLeft(const std::vector<glm::vec2>& poly, glm::vec2 c, glm::vec2 dir) {
  // The cross product of `dir` and the vector from `c` to the point: positive on the left of the
  // line, zero on it.
  auto side = [&](glm::vec2 p) { return dir.x * (p.y - c.y) - dir.y * (p.x - c.x); };
  std::vector<glm::vec2> out;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const float sa = side(a), sb = side(b);
    if (sa >= 0.0f) out.push_back(a);
    // The edge crosses the line, so the crossing point is added: sides of 3 and -1 put it at 0.75
    // of the way from a to b. As one side is negative and the other is not, the divisor cannot be
    // zero.
    if ((sa >= 0.0f) != (sb >= 0.0f)) out.push_back(a + (b - a) * (sa / (sa - sb)));
  }
  return out;
}

// The rectangle's part whose direction from `c` lies between the angles
// `from` and `to` (radians, counter-clockwise, to - from <= pi).
void wedge(const Rect& r, glm::vec2 c, float from, float to, const UvMap& uv, const glm::vec4& color,
           std::vector<UiVertex>& out) {
  std::vector<glm::vec2> poly{{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  poly = clipLeft(poly, c, {std::cos(from), std::sin(from)});
  // The second edge is reversed so that its left side, too, is the inside of the wedge.
  poly = clipLeft(poly, c, -glm::vec2(std::cos(to), std::sin(to)));
  // A fan from the first corner, which covers the polygon because it is convex. With fewer than
  // three corners left, nothing is drawn.
  for (size_t i = 1; i + 1 < poly.size(); ++i) addTriangle(out, poly[0], poly[i], poly[i + 1], uv, color);
}

void filled(const Rect& r, const UvMap& uv, const ImageShape& s, const glm::vec4& color, std::vector<UiVertex>& out) {
  const float f = std::clamp(s.fillAmount, 0.0f, 1.0f);
  if (f <= 0.0f) return;
  if (s.fillMethod == FillMethod::Horizontal || s.fillMethod == FillMethod::Vertical) {
    Rect part = r;
    const bool fromEnd = s.fillOrigin == 1;
    if (s.fillMethod == FillMethod::Horizontal) {
      part.width = r.width * f;
      if (fromEnd) part.x = r.xMax() - part.width;
    } else {
      part.height = r.height * f;
      if (fromEnd) part.y = r.yMax() - part.height;
    }
    // `uv` still spans the whole rectangle, so a half fill shows half the sprite rather than the
    // whole sprite squeezed.
    simple(part, uv, color, out);
    return;
  }
  // Wraps any origin into 0..3; the added 4 handles negative values, as % keeps their sign: -1
  // becomes 3.
  const int origin = ((s.fillOrigin % 4) + 4) % 4;
  glm::vec2 c;
  float low = 0.0f, span = 0.0f;  // the wedge [low, low + span] the fill grows in (degrees)
  if (s.fillMethod == FillMethod::Radial90) {
    const glm::vec2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    // The angle where each corner's view of the rectangle begins: the bottom-left corner sees it
    // from 0 to 90 degrees, the top-left one from -90 to 0.
    const float lows[4] = {0.0f, -90.0f, 180.0f, 90.0f};
    c = corners[origin], low = lows[origin], span = 90.0f;
  } else if (s.fillMethod == FillMethod::Radial180) {
    const glm::vec2 mids[4] = {{r.x + r.width * 0.5f, r.y},
                               {r.x, r.y + r.height * 0.5f},
                               {r.x + r.width * 0.5f, r.yMax()},
                               {r.xMax(), r.y + r.height * 0.5f}};
    const float lows[4] = {0.0f, -90.0f, 180.0f, 90.0f};
    c = mids[origin], low = lows[origin], span = 180.0f;
  } else {
    const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    c = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    span = 360.0f;
    // A clockwise fill grows back from the wedge's high end, so that end must be the start angle.
    // From the bottom, low is -450 and the end -90; a quarter fill then covers -180 to -90, the
    // lower left.
    low = s.fillClockwise ? starts[origin] - 360.0f : starts[origin];
  }
  // Clockwise holds the high end fixed, counter-clockwise the low one. A Radial90 fill of 0.25 at
  // the bottom-left corner covers 67.5 to 90 degrees or 0 to 22.5.
  float from = s.fillClockwise ? low + span * (1.0f - f) : low;
  const float to = s.fillClockwise ? low + span : low + span * f;
  // Wedges of at most 180 degrees stay convex.
  while (from < to) {
    // A fill of 270 degrees becomes one wedge of 180 and one of 90.
    const float step = std::min(to - from, 180.0f);
    wedge(r, c, from * kPi / 180.0f, (from + step) * kPi / 180.0f, uv, color, out);
    from += step;
  }
}
}  // namespace

void buildImageQuads(const Rect& rect, const SpriteFrame* frame, const ImageShape& shape, const glm::vec4& color,
                     std::vector<UiVertex>& out) {
  Rect r = rect;
  // Must come before the UvMap is built, so that the whole sprite maps onto the shrunk rectangle.
  // Sliced and tiled images ignore preserveAspect.
  if (frame && shape.preserveAspect && (shape.type == ImageType::Simple || shape.type == ImageType::Filled))
    r = aspectFitted(rect, *frame);
  const UvMap uv{r, uvRectOf(frame)};
  const bool hasBorder = frame && (frame->border.x + frame->border.y + frame->border.z + frame->border.w) > 0.0f;
  switch (shape.type) {
    case ImageType::Sliced:
      if (hasBorder) return sliced(r, *frame, shape, color, out);
      return simple(r, uv, color, out);
    case ImageType::Tiled:
      if (frame) return tiled(r, *frame, shape, color, out);
      return simple(r, uv, color, out);
    case ImageType::Filled:
      return filled(r, uv, shape, color, out);
    case ImageType::Simple:
      break;
  }
  simple(r, uv, color, out);
}

}  // namespace pel
