/*
 * Builds closed outlines and open curves as point lists, and draws small decorations into a
 * LineArt. The shape functions only return geometry, so the caller decides how to stroke, fill or
 * clip it. The decorations mostly write to the fine layer, with sizes scaled from a height, span
 * or radius. scatterSparkles() also reads both layers back, so it has to run after the lines it
 * should avoid.
 */
#include "ornaments.h"

#include <algorithm>
#include <cmath>

#include "random.h"

namespace content {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Counts the edges crossed by a ray from p towards larger x; an odd count means inside. The first
// test rejects horizontal edges, so the division never meets a zero, and an empty polygon contains
// nothing.
bool inside(const Polyline& poly, Vec2 p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2 a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace

// Goes up the left side, round the end, back down the right side and round the start. The spine
// needs at least two points, because the caps read its second and second-last ones.
Polyline tube(const Polyline& spine, double startWidth, double endWidth) {
  const size_t n = spine.size();
  const double total = std::max(pathLength(spine), 1e-9);
  Polyline left, right;
  double at = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) at += distance(spine[i - 1], spine[i]);
    // The direction at an inner point comes from its two neighbours, which turns the sides
    // smoothly through a bend; the end points use their single neighbour.
    const Vec2 a = spine[i > 0 ? i - 1 : 0], b = spine[i + 1 < n ? i + 1 : n - 1];
    const Vec2 d = b - a;
    const double len = std::max(length(d), 1e-9);
    const Vec2 normal{-d.y / len, d.x / len};
    // Width follows the distance travelled, not the point index: 20 narrowing to 10 gives a
    // half-width of 7.5 at mid-length, however the points are spaced.
    const double half = (startWidth + (endWidth - startWidth) * at / total) / 2;
    left.push_back(spine[i] + normal * half);
    right.push_back(spine[i] - normal * half);
  }
  // Half circle from `from` round the end, on the side `outward` points to.
  auto cap = [](Vec2 centre, Vec2 from, Vec2 outward, Polyline& out) {
    const double r = distance(from, centre);
    const double a0 = std::atan2(from.y - centre.y, from.x - centre.x) * 180 / kPi;
    // Two half circles join the sides. The point a quarter turn on shows which of them bulges away
    // from the spine.
    const Vec2 plus = onEllipse(centre, r, r, a0 + 90) - centre;
    const double dir = plus.x * outward.x + plus.y * outward.y >= 0 ? 1 : -1;
    for (const Vec2& p : arc(centre, r, r, a0, a0 + 180 * dir)) out.push_back(p);
  };
  Polyline out = left;
  cap(spine[n - 1], left.back(), spine[n - 1] - spine[n - 2], out);
  for (size_t i = n; i-- > 0;) out.push_back(right[i]);
  cap(spine[0], right.front(), spine[0] - spine[1], out);
  out.push_back(out.front());
  return out;
}

Polyline symmetric(const Polyline& half, double axisX) {
  Polyline out = half;
  const Polyline other = reversed(mirroredX(half, axisX));
  // The first mirrored point is skipped because it repeats the last point of `half` on the axis;
  // this needs `half` to be non-empty.
  out.insert(out.end(), other.begin() + 1, other.end());
  return out;
}

Polyline clipHalfPlane(const Polyline& polygon, Vec2 a, Vec2 b) {
  // Positive on the kept side: for a = (0, 0) and b = (10, 0), the point (0, 5), lower on screen,
  // gives 50.
  auto side = [&](Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
  Polyline out;
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec2 p = polygon[i], q = polygon[(i + 1) % n];
    const double sp = side(p), sq = side(q);
    if (sp >= 0) out.push_back(p);
    // The signs differ here, so the divisor cannot be zero. Sides of 6 and -2 cut the edge at 0.75
    // of the way from p to q.
    if ((sp >= 0) != (sq >= 0)) out.push_back(lerp(p, q, sp / (sp - sq)));
  }
  if (!out.empty()) out.push_back(out.front());
  return out;
}

Polyline leaf(Vec2 base, Vec2 tip, double bulge) {
  const Vec2 d = tip - base;
  const Vec2 n{-d.y * bulge, d.x * bulge};
  // A quadratic curve reaches only halfway to its control point, hence the doubled offset: a leaf
  // 100 long with bulge 0.25 swells 25 to each side.
  return Path(base).quadTo(lerp(base, tip, 0.5) + n * 2, tip).quadTo(lerp(base, tip, 0.5) - n * 2, base).close().points();
}

Polyline cloud(double x0, double x1, double baseY, double height) {
  const double w = x1 - x0;
  Path p({x0 + height * 0.35, baseY});
  p.cubicTo({x0 - height * 0.1, baseY}, {x0 - height * 0.05, baseY - height * 0.55}, {x0 + w * 0.16, baseY - height * 0.5});
  p.cubicTo({x0 + w * 0.18, baseY - height * 1.0}, {x0 + w * 0.45, baseY - height * 1.1}, {x0 + w * 0.52, baseY - height * 0.78});
  p.cubicTo({x0 + w * 0.62, baseY - height * 1.2}, {x0 + w * 0.88, baseY - height * 0.95}, {x0 + w * 0.84, baseY - height * 0.55});
  p.cubicTo({x1 + height * 0.1, baseY - height * 0.55}, {x1 + height * 0.1, baseY}, {x1 - height * 0.3, baseY});
  p.close();
  return p.points();
}

Polyline lobedCircle(Vec2 centre, double r, int bumps, double depth, double rotationDegrees) {
  Polyline out;
  const int n = 720;
  for (int i = 0; i <= n; ++i) {
    const double a = 2 * kPi * i / n;
    const double lobe = std::fabs(std::sin(a * bumps / 2.0 + rotationDegrees * kPi / 180.0));
    // The absolute sine touches zero once per bump, and the square root widens the lobes and
    // sharpens the notches between them. The radius stays between r - depth and r.
    const double rr = r - depth + depth * std::sqrt(lobe);
    out.push_back({centre.x + rr * std::cos(a), centre.y + rr * std::sin(a)});
  }
  out.back() = out.front();
  return out;
}

Polyline wave(double x0, double x1, double y, double amplitude, double wavelength, double phase) {
  Polyline out;
  for (double x = x0; x <= x1 + 0.01; x += 2) out.push_back({x, y + amplitude * std::sin(2 * kPi * (x - x0) / wavelength + phase)});
  return out;
}

void grassTuft(LineArt& art, Vec2 base, double height) {
  const double lean[] = {-0.55, -0.2, 0.1, 0.45};
  const double tall[] = {0.7, 1.0, 0.85, 0.6};
  for (int i = 0; i < 4; ++i) {
    // For a height of 100 the four blades start at -18, -6, 6 and 18 from the base.
    const Vec2 start{base.x + (i - 1.5) * height * 0.12, base.y};
    const Vec2 tip{start.x + lean[i] * height, base.y - tall[i] * height};
    Path blade(start);
    blade.quadTo({start.x + lean[i] * height * 0.1, base.y - tall[i] * height * 0.6}, tip);
    art.taperedDetail(blade, 4.0);
  }
}

void gull(LineArt& art, Vec2 c, double span) {
  Path p({c.x - span / 2, c.y});
  p.quadTo({c.x - span / 4, c.y - span * 0.3}, c).quadTo({c.x + span / 4, c.y - span * 0.3}, {c.x + span / 2, c.y});
  art.taperedDetail(p, 4.2);
}

void littleStar(LineArt& art, Vec2 centre, double r) { art.detail(star(centre, r, r * 0.45, 5), 2.6); }

void coverBorder(LineArt& art) {
  const double w = art.width(), h = art.height();
  art.detail(roundedRect(26, 26, w - 26, h - 26, 26), 2.6);
  art.detail(roundedRect(38, 38, w - 38, h - 38, 18), 1.4);
  for (Vec2 c : {Vec2{26 + 6, 26 + 6}, Vec2{w - 32, 32}, Vec2{32, h - 32}, Vec2{w - 32, h - 32}}) art.fineDot(c, 3.5);
}

void scatterSparkles(LineArt& art, const Polyline& keepOut, int count, unsigned seed) {
  Random rnd(seed);
  int placed = 0;
  Polyline taken;
  // The limit on tries ends the loop on a crowded drawing, so fewer than `count` marks may be
  // placed.
  for (int tries = 0; placed < count && tries < count * 40; ++tries) {
    // Position and size are drawn before the tests, so rejected tries use up random numbers too;
    // adding or moving a draw changes every later mark for the same seed.
    const Vec2 p{rnd.range(70, art.width() - 70), rnd.range(70, art.height() - 70)};
    const double size = rnd.range(6, 16);
    if (!keepOut.empty() && inside(keepOut, p)) continue;
    bool clash = false;
    for (const Vec2& q : keepOut)
      if (distance(p, q) < size + 24) clash = true;
    for (const Vec2& q : taken)
      if (distance(p, q) < 60) clash = true;
    // Keep clear of every line already drawn.
    const int reach = static_cast<int>(size + 16);
    for (int y = static_cast<int>(p.y) - reach; y <= p.y + reach && !clash; y += 2)
      for (int x = static_cast<int>(p.x) - reach; x <= p.x + reach && !clash; x += 2)
        if (x >= 0 && y >= 0 && x < art.width() && y < art.height()) clash = art.bold().at(x, y) > 0 || art.fine().at(x, y) > 0;
    if (clash) continue;
    taken.push_back(p);
    const int kind = rnd.below(0, 3);
    if (kind == 0)
      art.sparkle(p, size);
    else if (kind == 1)
      art.fineDot(p, 2.5);
    else
      littleStar(art, p, size * 0.8);
    ++placed;
  }
}

}  // namespace content
