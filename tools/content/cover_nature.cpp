// Cover subjects: tree, star, flower, moon and stars, heart, mountain.
#include <cmath>
#include <tuple>
#include <utility>

#include "cover_subjects.h"
#include "ornaments.h"
#include "random.h"

namespace content {
namespace {

// Draws six nature subjects as layered line art, back to front. Scenery goes down first, then
// erase clears the subject's silhouette so nothing behind shows through, then the outline, shading
// and small details follow. The layering therefore rests on call order: moving an erase later
// wipes finished strokes, and moving scenery later puts it on top of the subject. Coordinates are
// fixed picture pixels with y growing downwards, and the helpers here build shapes from a base
// point or circle so they can be reused at several sizes. The functions share no state beyond this
// axis constant and the LineArt they are handed.
constexpr double kAxis = 360;

// Closed heart outline: top dip at (cx, top), lobes reaching half-width w,
// point at (cx, bottom).
Polyline heartShape(double cx, double top, double bottom, double w) {
  // All vertical offsets are fractions of this height. The lobes rise above `top` by about 0.21 h,
  // so a heart from 390 to 850 (h = 460) really starts near y = 293; leave that room when placing
  // one.
  const double h = bottom - top;
  Path p({cx, top});
  // The outline goes down the right side and back up the left with mirrored control points, ending
  // on its starting point. The result is therefore closed and can be passed to erase as well as
  // outline.
  p.cubicTo({cx + w * 0.16, top - h * 0.32}, {cx + w * 1.05, top - h * 0.3}, {cx + w * 0.98, top + h * 0.18});
  p.cubicTo({cx + w * 0.92, top + h * 0.5}, {cx + w * 0.25, top + h * 0.7}, {cx, bottom});
  p.cubicTo({cx - w * 0.25, top + h * 0.7}, {cx - w * 0.92, top + h * 0.5}, {cx - w * 0.98, top + h * 0.18});
  p.cubicTo({cx - w * 1.05, top - h * 0.3}, {cx - w * 0.16, top - h * 0.32}, {cx, top});
  return p.points();
}

// A small pine tree: trunk and three stacked tiers.
void pine(LineArt& art, Vec2 base, double h) {
  const double w = h * 0.42;
  // The trunk ends at 0.18 h, a little above the lowest tier's bottom edge at 0.16 h, so that
  // tier's erase hides its upper end and no gap shows.
  art.outline(Polyline{{base.x, base.y}, {base.x, base.y - h * 0.18}}, 5);
  for (int k = 0; k < 3; ++k) {
    // Tiers start 0.26 h apart but are 0.44 h tall, so each overlaps the one below by 0.18 h. The
    // finished tree is 0.16 + 2 * 0.26 + 0.44 = 1.12 h high: h = 200 gives 224 pixels.
    const double bottom = base.y - h * 0.16 - k * h * 0.26, top = bottom - h * 0.44;
    const double ww = w * (1 - k * 0.24);
    const Polyline tier{{base.x - ww, bottom}, {base.x, top}, {base.x + ww, bottom}, {base.x - ww, bottom}};
    // Going from the bottom up, each tier clears the tip of the one below before it is stroked,
    // which makes the upper tier lie in front.
    art.erase(tier);
    art.outline(tier, 4.5);
    art.hatch(clipHalfPlane(tier, {base.x, top}, {base.x, bottom}), 60, 9, 2);
  }
}

// Arc of the circle (c, r) between two of its points, the way round whose
// middle lies nearer to `toward` (or farther from it when `away`).
Polyline arcBetween(Vec2 c, double r, Vec2 from, Vec2 to, Vec2 toward, bool away) {
  const double a0 = std::atan2(from.y - c.y, from.x - c.x) * 180 / 3.14159265358979323846;
  double a1 = std::atan2(to.y - c.y, to.x - c.x) * 180 / 3.14159265358979323846;
  // After this a1 - a0 lies in [0, 360), so (a0 + a1) / 2 is the middle of the arc with rising
  // angles, and the point 180 degrees on is the middle of the other way round.
  if (a1 < a0) a1 += 360;
  const Vec2 midA = onEllipse(c, r, r, (a0 + a1) / 2), midB = onEllipse(c, r, r, (a0 + a1) / 2 + 180);
  const bool aNearer = distance(midA, toward) < distance(midB, toward);
  // Either return starts at `from` and ends at `to`; only the direction of travel differs. Callers
  // can thus append the arc to a path without reversing it.
  if (aNearer != away) return arc(c, r, r, a0, a1);
  return arc(c, r, r, a0, a1 - 360);
}

}  // namespace

void drawTree(LineArt& art) {
  const Vec2 centre{360, 420};
  const Polyline crown = lobedCircle(centre, 262, 11, 36, 8);
  const Polyline trunkLeft = Path({236, 944}).quadTo({306, 930}, {318, 852}).cubicTo({326, 780}, {330, 700}, {328, 600}).points();
  // Both trunk sides run from the foot upwards, which matters when they are joined into one loop
  // further down.
  const Polyline trunkRight = mirroredX(trunkLeft, kAxis);
  const Polyline branches[] = {Path({342, 640}).cubicTo({330, 560}, {290, 520}, {240, 470}).points(),
                               Path({378, 640}).cubicTo({390, 560}, {430, 510}, {480, 470}).points(),
                               Path({360, 620}).cubicTo({366, 540}, {350, 470}, {360, 380}).points()};

  for (double x : {110.0, 600.0}) gull(art, {x, 110}, 46);
  gull(art, {170, 140}, 30);
  art.detail(Polyline{{46, 944}, {674, 944}}, 3);
  for (double x : {90.0, 170.0, 540.0, 640.0}) grassTuft(art, {x, 944}, 44);
  art.erase(crown);

  art.outline(crown);
  art.echoes(crown, centre, 1, 22, 2.4);
  Random rnd(404u);
  Polyline taken;
  const Vec2 apples[] = {{250, 330}, {460, 300}, {520, 470}, {200, 520}, {330, 250}, {420, 560}};
  // Leaves are placed by trial: a spot too near another leaf, an apple or a branch is dropped. The
  // loop ends at 64 leaves or after 400 tries, so a crowded crown gets fewer leaves instead of
  // looping forever.
  for (int i = 0; i < 400 && taken.size() < 64; ++i) {
    // The square root spreads the leaves evenly over the disc. Half the radius holds a quarter of
    // the area, and a draw of 0.25 indeed gives 0.5 * 200 = 100; without the root the leaves would
    // crowd at the centre.
    const double a = rnd.range(0, 360), r = std::sqrt(rnd.unit()) * 200;
    const Vec2 p = onEllipse(centre, r, r, a);
    bool clash = false;
    // A leaf reaches 15 pixels from its middle, so 44 keeps two leaves apart. For an apple, 40
    // exceeds 15 plus the radius of 22 cleared later, so no leaf gets cut by that erase.
    for (const Vec2& q : taken) clash |= distance(p, q) < 44;
    for (const Vec2& q : apples) clash |= distance(p, q) < 40;
    for (const Polyline& b : branches)
      for (const Vec2& q : b) clash |= distance(p, q) < 30;
    if (clash) continue;
    taken.push_back(p);
    const double turn = rnd.range(0, 180);
    const Vec2 tip = p + Vec2{std::cos(turn) * 15, std::sin(turn) * 15};
    const Vec2 tail = p - Vec2{std::cos(turn) * 15, std::sin(turn) * 15};
    // The curve passes only halfway to a quadratic control point, so an offset of 9 makes each
    // side bulge by 4.5, giving a leaf 30 long and about 9 wide.
    const Vec2 side{-std::sin(turn) * 9, std::cos(turn) * 9};
    art.detail(Path(tail).quadTo(p + side, tip).quadTo(p - side, tail), 2.6);
    art.detail(Polyline{tail, lerp(tail, tip, 0.7)}, 1.6);
  }
  // Branches come after the leaves and before the apples and trunk, so apples hang in front of
  // them and the trunk covers their lower ends.
  for (const Polyline& b : branches) {
    const Polyline band = tube(b, 28, 12);
    art.erase(band);
    art.outline(band, 5);
  }
  for (const Vec2& a : apples) {
    art.erase(circle(a, 22));
    art.outline(circle(a, 18), 5);
    art.outline(Path(a + Vec2{0, -18}).quadTo(a + Vec2{2, -28}, a + Vec2{8, -32}), 4);
    art.detail(arc(a, 10, 10, 200, 260), 2.4);
  }
  // Left side up, then the reversed right side down, then the first point again: a closed loop
  // that does not cross itself. It serves only for erasing; the sides are stroked separately so
  // that no line is drawn across the top or foot of the trunk.
  Polyline trunkShape = trunkLeft;
  const Polyline right = reversed(trunkRight);
  trunkShape.insert(trunkShape.end(), right.begin(), right.end());
  trunkShape.push_back(trunkShape.front());
  art.erase(trunkShape);
  art.outline(trunkLeft);
  art.outline(trunkRight);
  for (const auto& [x, y0, y1] : {std::tuple<double, double, double>{342, 660, 760}, {376, 700, 830}, {352, 800, 910}, {334, 880, 930}, {388, 860, 920}})
    art.taperedDetail(Path({x, y0}).quadTo({x + 6, (y0 + y1) / 2}, {x - 2, y1}), 5);
  art.outline(ellipse({372, 770}, 9, 16), 4);
  art.outline(Path({236, 944}).quadTo({270, 910}, {300, 926}), 4);
  // This root mirrors the one before it by hand (720 - 236 = 484), so a change to either, or to
  // the axis, must be carried over.
  art.outline(Path({484, 944}).quadTo({450, 910}, {420, 926}), 4);
}

void drawStar(LineArt& art) {
  const Vec2 c{360, 500};
  const Polyline big = star(c, 272, 118, 5);
  // A tail of swept lines from the lower left, drawn before the star.
  for (int i = 0; i < 3; ++i) {
    const double off = (i - 1) * 34;
    art.taperedOutline(Path({76 + off * 0.4, 1000 - off}).cubicTo({120, 880}, {200 + off, 760 + off}, {300, 690}), i == 1 ? 10 : 7);
  }
  for (const auto& [p, r] : {std::pair<Vec2, double>{{110, 150}, 26}, {{600, 860}, 30}, {{610, 170}, 18}, {{90, 560}, 16}, {{460, 930}, 16}, {{250, 90}, 12}})
    littleStar(art, p, r);
  for (const Vec2& p : {Vec2{640, 420}, Vec2{190, 880}, Vec2{520, 80}}) art.sparkle(p, 22);
  scatterSparkles(art, circle(c, 300), 10, 505u);
  art.erase(big);

  art.outline(big, 8);
  art.echoes(big, c, 1, 24, 3.2);
  // Bevel: a ridge to every point and every notch; one half of each arm hatched.
  for (size_t i = 0; i + 1 < big.size(); ++i) art.detail(Polyline{c, big[i]}, i % 2 == 0 ? 4.4 : 3);
  // Even indices are the tips, so each facet spans the centre, one tip and the notch after it.
  // Adding 36 per index turns the hatch by 72 degrees per arm, from 45 to 117 and so on, keeping
  // the same look on all five arms. The bound skips the closing point, which repeats the first.
  for (size_t i = 0; i + 1 < big.size(); i += 2) {
    const Polyline facet{c, big[i], big[i + 1], c};
    // Scaling about the centre keeps the two ridge sides on their own lines and pulls in only the
    // outer edge, leaving a blank strip along the star's outline.
    art.hatch(scaled(facet, c, 0.9, 0.9), 45 + i * 36, 11, 2.2);
  }
  // All the ridges meet here, so the tangle is cleared before the button is drawn over it.
  art.erase(circle(c, 34));
  art.outline(circle(c, 26), 5);
  art.boldDot(c, 8);
}

void drawFlower(LineArt& art) {
  const Vec2 c{360, 400};
  const Polyline stemSpine = Path({360, 470}).cubicTo({340, 640}, {400, 800}, {372, 1010}).points();
  const Polyline stem = tube(stemSpine, 24, 18);
  auto leafAt = [](Vec2 base, Vec2 tip, double bulge) {
    const Vec2 d = tip - base;
    // A perpendicular to the midrib, as long as the leaf times `bulge`. The half-width becomes
    // half of that: the left leaf is about 216 long, so 0.32 gives a control offset of 69 and a
    // half-width near 35.
    const Vec2 n{-d.y * bulge, d.x * bulge};
    return Path(base).quadTo(lerp(base, tip, 0.5) + n, tip).quadTo(lerp(base, tip, 0.5) - n, base).close().points();
  };
  const Polyline leafL = leafAt({362, 760}, {170, 660}, 0.32);
  const Polyline leafR = leafAt({382, 860}, {590, 770}, 0.3);

  grassTuft(art, {140, 1020}, 48);
  grassTuft(art, {590, 1020}, 52);
  art.detail(Polyline{{46, 1020}, {674, 1020}}, 3);
  for (double x : {120.0, 610.0}) gull(art, {x, 120}, 40);
  scatterSparkles(art, circle(c, 270), 8, 606u);
  art.erase(stem);
  art.erase(leafL);
  art.erase(leafR);

  art.outline(stem, 6);
  for (const Polyline* leaf : {&leafL, &leafR}) {
    art.outline(*leaf, 6);
    // Takes the middle point of the outline as the tip. This relies on both sides having the same
    // number of points, so a leaf with unequal sides would need its tip passed in.
    const Vec2 base = (*leaf)[0], tip = (*leaf)[leaf->size() / 2];
    art.detail(Polyline{base, tip}, 3.2);
    std::vector<Polyline> veins;
    for (double t : {0.25, 0.42, 0.59, 0.76}) {
      const Vec2 p = lerp(base, tip, t);
      const Vec2 d = (tip - base) * 0.18;
      // Veins slant forward and run about 47 pixels sideways on the left leaf, past its half-width
      // of 35. They overshoot on purpose, and detailsInside trims them to the leaf.
      const Vec2 n{-d.y * 1.2, d.x * 1.2};
      veins.push_back({p, p + d + n});
      veins.push_back({p, p + d - n});
    }
    art.detailsInside(*leaf, veins, 2.4);
  }
  // Petals round the disc, each with a vein.
  const int petals = 14;
  for (int k = 0; k < petals; ++k) {
    const double a = k * 360.0 / petals - 90;
    const Vec2 base = onEllipse(c, 70, 70, a), tip = onEllipse(c, 226, 226, a);
    const Polyline petal = Path(base).cubicTo(onEllipse(c, 130, 130, a - 12), onEllipse(c, 230, 230, a - 6), tip)
                               .cubicTo(onEllipse(c, 230, 230, a + 6), onEllipse(c, 130, 130, a + 12), base).close().points();
    art.erase(petal);
    art.outline(petal, 6);
    art.taperedDetail({onEllipse(c, 100, 100, a), onEllipse(c, 196, 196, a)}, 3.2);
  }
  // The petals start 70 from the centre and the stem starts 70 below it. Clearing a radius of 84
  // hides those ends, so the disc has to come after both.
  art.erase(circle(c, 84));
  art.outline(circle(c, 78), 7);
  art.detail(circle(c, 62), 3);
  art.stipple(circle(c, 56), 15, 3.2);
}

void drawMoonAndStars(LineArt& art) {
  const Vec2 c1{330, 520}, c2{438, 436};
  const double r1 = 250, r2 = 222;
  const double d = distance(c1, c2);
  // Standard two-circle intersection: a is the distance from c1 to the chord along the line of
  // centres, h half the chord. Here d is about 136.8, a 116.7 and h 221.1. The circles must really
  // cross, with d between r1 - r2 and r1 + r2, or the square root gets a negative number.
  const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d), h = std::sqrt(r1 * r1 - a * a);
  const Vec2 u = (c2 - c1) * (1 / d), mid = c1 + u * a, perp{-u.y, u.x};
  const Vec2 p1 = mid + perp * h, p2 = mid - perp * h;
  Path crescent(p1);
  // Outer arc from p1 to p2 on the side away from c2, then the inner arc back from p2 to p1 on the
  // side near c1. Swapping the end points of either would break the loop.
  crescent.append(arcBetween(c1, r1, p1, p2, c2, true));
  crescent.append(arcBetween(c2, r2, p2, p1, c1, false));
  crescent.close();

  // Hanging stars, clouds, sparkles.
  const std::pair<Vec2, double> hanging[] = {{{470, 300}, 40}, {{590, 500}, 30}, {{560, 180}, 22}};
  for (const auto& [p, r] : hanging) {
    art.detail(Polyline{{p.x, 40}, {p.x, p.y - r}}, 2);
    art.erase(star(p, r + 8, r * 0.45 + 8, 5));
    art.outline(star(p, r, r * 0.45, 5), 5);
    art.hatch(clipHalfPlane(star(p, r, r * 0.45, 5), {p.x, 0}, {p.x, 1000}), 45, 8, 2);
  }
  const Polyline cloudA = cloud(70, 360, 930, 110), cloudB = cloud(330, 660, 990, 120);
  art.outline(cloudB, 6);
  // cloudB is already stroked, so clearing cloudA's shape here puts cloudA in front where they
  // overlap.
  art.erase(cloudA);
  art.outline(cloudA, 6);
  art.echoes(cloudA, {215, 900}, 1, 16, 2.4);
  art.echoes(cloudB, {495, 960}, 1, 16, 2.4);
  scatterSparkles(art, circle(c1, r1 + 20), 14, 808u);
  art.erase(crescent);

  art.outline(crescent, 8);
  // Shading along the inner edge, craters in the thick part.
  art.hatchShared(crescent, circle(c2, r2 + 46), 35, 11, 2.2);
  // Craters along the middle of the crescent: on a ray from c1 the crescent
  // runs from where the ray leaves the inner circle to the outer circle.
  const double toward = std::atan2(-u.y, -u.x) * 180 / 3.14159265358979323846;
  for (const auto& [turn, size] : {std::pair<double, double>{-52, 0.16}, {-20, 0.2}, {14, 0.14}, {40, 0.12}, {-2, 0.08}}) {
    const Vec2 dir = onEllipse({0, 0}, 1, 1, toward + turn);
    double t0 = 0;
    while (t0 < r1 && distance(c1 + dir * t0, c2) < r2) t0 += 1;
    // The crater at turn -2 is pushed towards the rim: 86 + 164 * 0.8 puts it about 217 from c1,
    // with radius 164 * 0.08 = 13. The test matches the table entry exactly, so edit both
    // together. Keep radii above 6, as the inner arc uses r - 6.
    const double along = turn == -2 ? 0.8 : 0.45;
    const Vec2 p = c1 + dir * (t0 + (r1 - t0) * along);
    const double r = (r1 - t0) * size;
    art.erase(circle(p, r + 4));
    art.detail(circle(p, r), 3.4);
    art.detail(arc(p, r - 6, r - 6, 120, 220), 2.2);
  }
  // A sleeping face: closed eye with lashes, a small smile.
  const Vec2 eye = c1 + onEllipse({0, 0}, 1, 1, toward - 36) * 190;
  art.outline(arc(eye, 26, 18, 20, 160), 5);
  for (double ang : {50.0, 90.0, 130.0}) art.detail({onEllipse(eye, 26, 18, ang), onEllipse(eye, 38, 30, ang)}, 3);
}

void drawHeart(LineArt& art) {
  const Polyline heart = heartShape(kAxis, 390, 850, 300);
  // The arrow passes behind the heart.
  const Vec2 tail{96, 880}, head{636, 300};
  art.outline(Polyline{tail, head}, 7);
  const Vec2 dir = (head - tail) * (1 / distance(head, tail)), n{-dir.y, dir.x};
  art.solid({head + dir * 34, head + n * 22 - dir * 6, head - n * 22 - dir * 6});
  for (int k = 0; k < 3; ++k) {
    // Feathers sit 18, 40 and 62 pixels along the shaft; subtracting dir * 26 sweeps their ends
    // back, away from the head.
    const Vec2 at = tail + dir * (18 + k * 22);
    art.outline(Polyline{at, at + n * 30 - dir * 26}, 5);
    art.outline(Polyline{at, at - n * 30 - dir * 26}, 5);
  }
  for (const auto& [p, w] : {std::pair<Vec2, double>{{120, 200}, 46}, {{610, 830}, 40}, {{560, 140}, 30}, {{250, 960}, 24}, {{470, 990}, 20}})
    art.detail(heartShape(p.x, p.y, p.y + w * 1.5, w), LineArt::kFine);
  scatterSparkles(art, heart, 10, 1111u);
  // Clearing 5 percent more than the heart leaves a blank rim, about 15 pixels at the widest part,
  // between its outline and the arrow.
  art.erase(scaled(heart, {kAxis, 560}, 1.05, 1.05));

  art.outline(heart, 8);
  art.echoes(heart, {kAxis, 560}, 1, 22, 3.2);
  const Polyline inner = scaled(heart, {kAxis, 560}, 0.82, 0.82);
  art.detail(inner, 4.5);
  // A lace edge of small arcs between the outline and the inner heart.
  for (double t = 0; t < 1; t += 1.0 / 36) {
    // A very short section is cut only to read its first point, the position at fraction t along
    // the inner heart.
    const Vec2 p = section(inner, t, t + 0.0005).front();
    art.detail(circle(p, 9), 2.2);
  }
  // Removes whatever parts of the lace circles reach further in, so it must follow them and
  // precede the hatch, which stays inside the still smaller 0.74 heart.
  art.erase(scaled(heart, {kAxis, 560}, 0.78, 0.78));
  art.hatch(clipHalfPlane(scaled(heart, {kAxis, 560}, 0.74, 0.74), {160, 900}, {640, 420}), 45, 12, 2.4);
  art.taperedOutline(Path({236, 486}).cubicTo({238, 436}, {272, 404}, {314, 406}), 12);
  art.boldDot({234, 522}, 7);
}

void drawMountain(LineArt& art) {
  const Polyline range{{40, 720}, {110, 600}, {170, 486}, {206, 520}, {252, 566}, {300, 440}, {344, 352}, {380, 300},
                       {420, 360}, {470, 440}, {506, 482}, {550, 446}, {592, 412}, {640, 500}, {682, 590}, {682, 720}, {40, 720}};
  // Sky: sun, gulls, clouds.
  const Vec2 sun{560, 220};
  art.outline(circle(sun, 56), 5);
  for (int k = 0; k < 12; ++k) art.taperedDetail({onEllipse(sun, 74, 74, k * 30 + 15), onEllipse(sun, 100, 100, k * 30 + 15)}, 5);
  for (const auto& [p, s] : {std::pair<Vec2, double>{{150, 180}, 50}, {{220, 230}, 34}, {{300, 150}, 28}}) gull(art, p, s);
  art.erase(range);

  // Leaves out the last two points, which close the shape along the right edge and base. They are
  // needed for erasing, while the shore line drawn later supplies the base.
  art.outline(Polyline(range.begin(), range.end() - 2), 7);
  // Snow caps with a zigzag edge.
  art.outline(Polyline{{334, 372}, {352, 398}, {366, 380}, {384, 410}, {400, 386}, {416, 404}, {430, 376}}, 4.5);
  art.outline(Polyline{{150, 522}, {166, 540}, {178, 526}, {196, 546}, {206, 520}}, 4);
  art.outline(Polyline{{572, 440}, {586, 460}, {600, 446}, {616, 466}, {624, 452}}, 4);
  // Ridges and the shaded faces.
  const Polyline ridge{{380, 300}, {398, 400}, {376, 520}, {404, 620}, {390, 720}};
  art.detail(ridge, 4);
  Polyline face = ridge;
  // Goes down the ridge, across the base and back up the silhouette to the peak. The points repeat
  // those of `range` by value, so keep them in step.
  face.insert(face.end(), {{560, 720}, {506, 482}, {470, 440}, {420, 360}, {380, 300}});
  art.hatch(face, 62, 12, 2.4);
  const Polyline ridgeL{{170, 486}, {186, 560}, {168, 640}, {180, 720}};
  art.detail(ridgeL, 3.4);
  Polyline faceL = ridgeL;
  faceL.insert(faceL.end(), {{260, 720}, {252, 566}, {206, 520}, {170, 486}});
  art.hatch(faceL, 62, 12, 2.4);
  const Polyline ridgeR{{592, 412}, {604, 520}, {590, 620}, {600, 720}};
  art.detail(ridgeR, 3.4);
  Polyline faceR = ridgeR;
  faceR.insert(faceR.end(), {{682, 720}, {682, 590}, {640, 500}, {592, 412}});
  art.hatch(faceR, 62, 12, 2.4);
  // Lake with reflections, shore with pines, grass.
  art.outline(Polyline{{40, 720}, {682, 720}}, 5);
  for (int i = 0; i < 6; ++i) {
    const double y = 744 + i * 22;
    const double x0 = 90 + (i % 3) * 40, x1 = 630 - (i % 2) * 60;
    art.detail(wave(x0, x1, y, 3, 60, i), i % 2 ? 2.2 : 3);
  }
  art.outline(Path({40, 880}).cubicTo({200, 860}, {480, 900}, {682, 868}), 5);
  // Pines come after the lake because the tallest, h = 230, reaches about 258 up from y = 940 and
  // crosses the horizon at 720; its tiers clear the lines behind them.
  for (const auto& [x, h] : {std::pair<double, double>{100, 200}, {170, 150}, {560, 180}, {630, 230}}) pine(art, {x, 940}, h);
  for (double x : {260.0, 350.0, 450.0}) grassTuft(art, {x, 960}, 40);
}

}  // namespace content
