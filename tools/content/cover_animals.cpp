// Cover subjects: cat, fish, butterfly, bird, owl, elephant.
#include <cmath>
#include <tuple>
#include <utility>

#include "cover_subjects.h"
#include "ornaments.h"

namespace content {
namespace {

constexpr double kAxis = 360;  // the vertical middle of the picture

// Reflection about 360 takes x to 720 - x, so an ear point at 246 lands at 474 and a paired
// feature needs coordinates for one side only.
Polyline mirror(const Polyline& l) { return mirroredX(l, kAxis); }

// Draws `line` and its mirror image across the middle.
void both(LineArt& art, const Polyline& line, bool fine, double width) {
  // The braced list holds copies of both lines, which live until the loop ends.
  for (const Polyline& l : {line, mirror(line)}) {
    if (fine)
      art.detail(l, width);
    else
      art.outline(l, width);
  }
}

void bothTapered(LineArt& art, const Polyline& line, double width) {
  art.taperedDetail(line, width);
  art.taperedDetail(mirror(line), width);
}

}  // namespace

// Works from back to front: the rug and sparkles, an erase of the cat's silhouette, then tail,
// head and body, and the face and fur last. Each erase clears what was drawn before it, so moving
// a step changes what shows through.
void drawCat(LineArt& art) {
  // Both halves are written out by hand around x = 360: 222 pairs with 498 and the ear tip 238
  // with 482. The ears, whiskers and cheek stripes are mirrored in code, so a change to one side
  // of the head needs the same change on the other.
  Path head({222, 360});
  head.cubicTo({212, 300}, {218, 250}, {238, 188});
  head.cubicTo({262, 212}, {292, 244}, {314, 268});
  head.quadTo({360, 252}, {406, 268});
  head.cubicTo({428, 244}, {458, 212}, {482, 188});
  head.cubicTo({502, 250}, {508, 300}, {498, 360});
  head.cubicTo({520, 430}, {480, 508}, {360, 512});
  head.cubicTo({240, 508}, {200, 430}, {222, 360});
  head.close();
  Path body({296, 500});
  body.cubicTo({226, 560}, {192, 700}, {212, 860});
  body.cubicTo({220, 908}, {244, 928}, {284, 932});
  body.lineTo({436, 932});
  body.cubicTo({476, 928}, {500, 908}, {508, 860});
  body.cubicTo({528, 700}, {494, 560}, {424, 500});
  const Polyline tailSpine = Path({492, 900}).cubicTo({610, 920}, {660, 820}, {600, 730}).cubicTo({584, 706}, {590, 680}, {612, 668});
  const Polyline tail = tube(tailSpine, 34, 20);

  // Background: rug, sparkles; then clear the cat's silhouette.
  Polyline silhouette = head.points();
  // The copy is closed by repeating its first point and serves the erases. The path itself stays
  // open from (424, 500) to (296, 500), so its outline draws no line across the neck.
  Polyline bodyShape = body.points();
  bodyShape.push_back(bodyShape.front());
  scatterSparkles(art, ellipse({360, 600}, 300, 420), 14, 101u);
  // Both ellipses are centred at y = 934, just below the body's lowest edge at 932, so the cat
  // sits on the rug. Their upper parts run behind the body and are removed by the erases that
  // follow.
  art.detail(ellipse({360, 934}, 262, 34), LineArt::kFine);
  art.detail(ellipse({360, 934}, 240, 24), LineArt::kHatch);
  art.erase(head);
  art.erase(bodyShape);
  art.erase(tail);

  art.outline(tail);
  art.hatch(tail, 70, 30, 5);
  // The tail starts at the body's lower right edge and overlaps it. Clearing the body again cuts
  // that overlap away, so the tail seems to come from behind. This has to follow the tail's
  // outline and hatching and precede the body's outline, which it would otherwise damage.
  art.erase(bodyShape);
  art.outline(head);
  art.outline(body);
  // Ears.
  const Polyline ear = Path({246, 228}).quadTo({250, 280}, {262, 302}).quadTo({282, 270}, {300, 262});
  both(art, ear, true, LineArt::kFine);
  // The hatching takes a closed copy of the ear line, which is itself drawn open. The angles 80
  // and 100 add up to 180, so the strokes on the two ears lean in mirrored directions.
  art.hatch(Path({246, 228}).quadTo({250, 280}, {262, 302}).quadTo({282, 270}, {300, 262}).close(), 80, 9);
  art.hatch(mirror(Path({246, 228}).quadTo({250, 280}, {262, 302}).quadTo({282, 270}, {300, 262}).close()), 100, 9);
  // Eyes: almond outline, bright iris, slit pupil.
  for (double cx : {304.0, 416.0}) {
    // Both eyes are built by shifting one shape to 56 left and right of the middle, not by
    // mirroring. The outer corners at 390 and 386, and the glint at cx + 10, therefore fall on the
    // same side in both.
    const Polyline eye = Path({cx - 34, 390}).quadTo({cx, 350}, {cx + 34, 386}).quadTo({cx, 424}, {cx - 34, 390}).close();
    art.outline(eye, 5);
    // The fill at 0.78 of the eye's size leaves a gap inside the outline. The slit and the glint
    // are then cut out of the fill, so both erases must come after it.
    art.solid(scaled(eye, {cx, 388}, 0.78, 0.78));
    art.erase(ellipse({cx, 388}, 5, 15));
    art.erase(circle({cx + 10, 378}, 4));
  }
  // Nose, mouth, whiskers.
  art.solid(Path({344, 430}).quadTo({360, 424}, {376, 430}).lineTo({360, 448}).close());
  art.outline(Polyline{{360, 446}, {360, 458}}, 4.5);
  // Starts on the axis, where the line under the nose ends, so the two mirrored halves of the
  // mouth meet there.
  both(art, Path({360, 458}).quadTo({352, 474}, {334, 466}), false, 4.5);
  bothTapered(art, Path({300, 448}).quadTo({240, 432}, {168, 428}), 4);
  bothTapered(art, Path({298, 460}).quadTo({230, 462}, {164, 474}), 4);
  bothTapered(art, Path({302, 472}).quadTo({244, 486}, {184, 512}), 4);
  // Tabby stripes.
  for (double dx : {-26.0, 0.0, 26.0}) art.taperedDetail(Path({360 + dx, 266 + std::fabs(dx) * 0.2}).lineTo({360 + dx * 0.8, 312}), 6);
  bothTapered(art, Path({224, 404}).lineTo({262, 410}), 5);
  bothTapered(art, Path({230, 428}).lineTo({262, 430}), 5);
  // Flank stripes at y = 620, 682, 744 and 806. The first starts 6 further in, at x = 220, because
  // the body is narrower at that height.
  for (int i = 0; i < 4; ++i) {
    const double y = 620 + i * 62;
    bothTapered(art, Path({214.0 + (i == 0 ? 6 : 0), y}).quadTo({240, y - 4}, {262, y + 14}), 6);
  }
  // Chest tuft, legs and paws.
  art.detail(Polyline{{318, 528}, {334, 560}, {346, 536}, {360, 574}, {374, 536}, {386, 560}, {402, 528}});
  art.detail(Polyline{{332, 580}, {346, 604}, {360, 590}, {374, 604}, {388, 580}});
  both(art, Path({316, 660}).cubicTo({308, 740}, {300, 840}, {300, 928}), false, 5.5);
  art.outline(Polyline{{360, 760}, {360, 930}}, 5.5);
  for (double x : {322.0, 340.0, 380.0, 398.0}) art.detail(Polyline{{x, 910}, {x, 930}});
}

// The fish faces left and has no mirrored parts, so its coordinates are all given directly. The
// water scene is drawn in full first and then cleared under the body, tail and back fin; the side
// fin is cleared later, once the scales are in place.
void drawFish(LineArt& art) {
  Path body({140, 526});
  body.cubicTo({190, 400}, {410, 350}, {548, 498});
  body.quadTo({562, 526}, {548, 556});
  body.cubicTo({420, 690}, {200, 660}, {140, 526});
  body.close();
  Path tail({548, 508});
  tail.cubicTo({600, 470}, {640, 420}, {672, 378});
  tail.cubicTo({662, 450}, {642, 500}, {630, 528});
  tail.cubicTo({642, 560}, {662, 610}, {674, 684});
  tail.cubicTo({640, 640}, {600, 590}, {548, 546});
  tail.close();
  Path dorsal({292, 404});
  dorsal.cubicTo({318, 332}, {392, 296}, {468, 290});
  dorsal.cubicTo({452, 340}, {458, 390}, {480, 436});
  // The closed copy adds a point near the fish's back and is used for erasing and for clipping the
  // fin rays. Outlining the open path instead leaves the base of the fin without a line of its
  // own. The belly fin is handled in the same way.
  Polyline dorsalShape = dorsal.points();
  dorsalShape.push_back({380, 400});
  dorsalShape.push_back(dorsalShape.front());
  Path belly({372, 640});
  belly.cubicTo({390, 700}, {430, 724}, {476, 720});
  belly.cubicTo({464, 690}, {466, 640}, {480, 604});
  Polyline bellyShape = belly.points();
  bellyShape.push_back({420, 630});
  bellyShape.push_back(bellyShape.front());
  Path fin({286, 566});
  fin.cubicTo({318, 612}, {362, 636}, {400, 630});
  fin.cubicTo({380, 598}, {336, 570}, {286, 566});
  fin.close();

  // Water: bubbles, waves, weed and pebbles; then clear the fish.
  for (const auto& [c, r] : {std::pair<Vec2, double>{{118, 430}, 14}, {{92, 360}, 10}, {{126, 290}, 19}, {{96, 200}, 12}}) {
    art.detail(circle(c, r), LineArt::kFine);
    art.detail(arc(c, r * 0.6, r * 0.6, 200, 260), 2.4);
  }
  // The rows sit 26 apart, and the last argument grows by 1.3 per row so that they do not repeat
  // one another. The middle row is drawn heavier.
  for (int i = 0; i < 3; ++i) art.detail(wave(60, 660, 170 + i * 26, 7, 90, i * 1.3), i == 1 ? 2.6 : 1.8);
  for (const auto& [x, h, lean] : {std::tuple<double, double, double>{96, 320, 34}, {150, 230, -26}, {612, 280, -30}, {560, 180, 24}}) {
    Path spine({x, 1008});
    // An S-curve of height h that swings by lean to one side, then the other. For x = 96, h = 320
    // and lean = 34 the control points are (130, 896) and (62, 800) and the tip is (113, 688); a
    // negative lean flips the curve.
    spine.cubicTo({x + lean, 1008 - h * 0.35}, {x - lean, 1008 - h * 0.65}, {x + lean * 0.5, 1008 - h});
    const Polyline ribbon = tube(spine, 30, 8);
    // Clears whatever lies behind this blade, including any blade drawn earlier, before its own
    // outline goes on.
    art.erase(ribbon);
    art.outline(ribbon, 5);
    art.taperedDetail(section(spine, 0.05, 0.9), 3);
  }
  for (const auto& [c, rx] : {std::pair<Vec2, double>{{250, 1002}, 36}, {{330, 1008}, 22}, {{450, 1004}, 30}, {{510, 1010}, 16}})
    art.detail(arc(c, rx, rx * 0.5, 180, 360), LineArt::kFine);
  art.detail(Polyline{{50, 1010}, {670, 1010}}, 2.4);
  art.erase(body);
  art.erase(tail);
  art.erase(dorsalShape);

  art.outline(dorsal);
  art.detailsInside(dorsalShape, {{{330, 420}, {330, 340}}, {{370, 420}, {378, 316}}, {{410, 420}, {424, 300}}, {{450, 420}, {462, 296}}}, 3);
  art.outline(belly);
  art.detailsInside(bellyShape, {{{410, 640}, {410, 720}}, {{440, 640}, {446, 724}}}, 3);
  art.outline(tail);
  // Rays fan out from one root with a reach of 150 and are cut to the tail's shape, so they need
  // no exact end points. The gap between -20 and 20 degrees leaves the notch free.
  for (double a : {-52.0, -36.0, -20.0, 20.0, 36.0, 52.0}) {
    const Vec2 root{556, 527};
    art.detailsInside(tail, {{root, onEllipse(root, 150, 150, a)}}, 3);
  }
  art.outline(body);
  // Scales behind the gill line.
  art.scallops(clipHalfPlane(body, {286, 1080}, {286, 0}), 36, 3);
  // The scales have just been drawn across this area. Without the erase they would show through
  // the fin.
  art.erase(fin);
  art.outline(fin, 5);
  art.detailsInside(fin, {{{292, 568}, {392, 628}}, {{292, 568}, {360, 634}}, {{292, 568}, {330, 622}}}, 2.6);
  // Gills, eye, mouth.
  art.outline(arc({176, 522}, 96, 112, -48, 48), 5.5);
  art.detail(arc({176, 522}, 80, 94, -40, 40));
  art.outline(circle({212, 484}, 26), 5.5);
  // The pupil sits 4 left of the eye's centre, towards the mouth. The glint is cut out of it and
  // so has to come second.
  art.boldDot({208, 484}, 13);
  art.erase(circle({202, 478}, 4.5));
  art.outline(Path({142, 530}).quadTo({156, 540}, {172, 536}), 4.5);
}

// Only the right wings are given as paths; the left ones are their reflections. Wings come before
// the body, which is erased out of them and drawn on top.
void drawButterfly(LineArt& art) {
  Path upper({372, 432});
  upper.cubicTo({420, 300}, {560, 186}, {642, 228});
  upper.cubicTo({684, 262}, {652, 420}, {602, 480});
  upper.cubicTo({540, 522}, {440, 520}, {372, 472});
  upper.close();
  Path lower({372, 494});
  lower.cubicTo({470, 510}, {592, 560}, {592, 664});
  lower.cubicTo({592, 764}, {502, 806}, {450, 764});
  lower.cubicTo({410, 724}, {380, 624}, {372, 542});
  lower.close();

  scatterSparkles(art, ellipse({360, 500}, 320, 360), 16, 303u);
  // Flowers at the bottom.
  for (const auto& [c, r] : {std::pair<Vec2, double>{{160, 900}, 34}, {{560, 930}, 28}}) {
    // Six petals, 60 degrees apart, are centred on a circle of radius r and turned by the same
    // angle so that they point outwards. For r = 34 each is about 21 by 12.
    for (int k = 0; k < 6; ++k) art.detail(ellipse(onEllipse(c, r, r, k * 60), r * 0.62, r * 0.36, k * 60), LineArt::kFine);
    art.fineDot(c, r * 0.3);
    art.taperedDetail(Path({c.x, c.y + r * 1.2}).quadTo({c.x - 10, c.y + 80}, {c.x + 6, 1040}), 5);
  }
  // All four wings are cleared before any is outlined, so the erase of one cannot cut into the
  // finished lines of another where they come close. The pointers refer to the points held by the
  // two paths, which outlive the loop.
  for (const Polyline* wing : {&upper.points(), &lower.points()}) {
    art.erase(*wing);
    art.erase(mirror(*wing));
  }

  for (const Polyline& wing : {upper.points(), mirror(upper.points())}) {
    art.outline(wing);
    // The eleventh point lies well off the axis, so its side tells a wing from its reflection. The
    // index relies on the path being divided into at least eleven points.
    const bool right = wing[10].x > kAxis;
    // Turns the offsets round for the left wing: kAxis + s * 20 is 380 on the right and 340 on the
    // left.
    const double s = right ? 1 : -1;
    // Border band along the outer edge, with dots in it.
    art.echoes(wing, {kAxis + s * 20, 452}, 1, 24, 3);
    std::vector<Polyline> veins;
    for (double a : {-70.0, -50.0, -30.0, -12.0, 6.0}) {
      const Vec2 root{kAxis + s * 14, 456};
      // An angle a becomes 180 - a on the left, so -30 turns into 210. The length of 330 may
      // overshoot, because the veins are clipped afterwards.
      const Vec2 tip = onEllipse(root, 330, 330, right ? a : 180 - a);
      veins.push_back(Path(root).quadTo(lerp(root, tip, 0.5) + Vec2{0, -20}, tip));
    }
    // Clipping to 0.86 of the wing's size stops the veins short of the border band.
    art.detailsInside(scaled(wing, {kAxis + s * 20, 452}, 0.86, 0.86), veins, 2.6);
    const Vec2 spot{kAxis + s * 196, 318};
    // The cleared circle is 6 wider than the ring drawn in it, so the veins end at a clear margin
    // around the spot.
    art.erase(circle(spot, 42));
    art.outline(circle(spot, 36), 5.5);
    art.detail(circle(spot, 22), 3);
    art.boldDot(spot, 10);
    // Taking the first point of a very short section gives the position at fraction t along the
    // outline; the offset then moves the dot in from the edge.
    for (double t : {0.18, 0.3, 0.42}) art.fineDot(section(wing, t, t + 0.001).front() + Vec2{-s * 4, 14}, 5);
  }
  for (const Polyline& wing : {lower.points(), mirror(lower.points())}) {
    art.outline(wing);
    const bool right = wing[10].x > kAxis;
    const double s = right ? 1 : -1;
    art.echoes(wing, {kAxis + s * 30, 560}, 2, 20, 2.6);
    art.stipple(scaled(wing, {kAxis + s * 60, 600}, 0.55, 0.55), 18, 2.6);
    const Vec2 drop{kAxis + s * 150, 700};
    // Cleared 4 wider than the outline that follows, to keep the stippling off it. The tilt
    // changes sign with s, so the two drops mirror each other.
    art.erase(ellipse(drop, 20, 30, s * -30));
    art.outline(ellipse(drop, 16, 26, s * -30), 4.5);
  }
  // Body, head and antennae.
  const Polyline abdomen = ellipse({360, 560}, 16, 118);
  const Polyline thorax = ellipse({360, 440}, 20, 42);
  // Both parts are cleared before either is outlined, so the wing roots vanish beneath them while
  // the two outlines stay whole where they overlap.
  art.erase(abdomen);
  art.erase(thorax);
  art.outline(abdomen, 6);
  art.outline(thorax, 6);
  for (int i = 1; i < 7; ++i) art.detail(arc({360, 470.0 + i * 26}, 15, 8, 20, 160), 2.6);
  art.erase(circle({360, 384}, 24));
  art.outline(circle({360, 384}, 20), 6);
  const Polyline antenna = Path({350, 366}).cubicTo({336, 316}, {300, 278}, {276, 250});
  both(art, antenna, false, 4.5);
  art.boldDot({276, 250}, 8);
  // Reflects a line of one point to find the other tip, at (444, 250).
  art.boldDot(mirror({{276, 250}})[0], 8);
}

// The sun, cloud and sparkles come first, then bird and branch are cleared together. The branch
// and its leaves are finished before the bird's outline, and the legs come last so that the feet
// lie over the branch.
void drawBird(LineArt& art) {
  Path bird({164, 432});
  bird.lineTo({218, 404});
  bird.cubicTo({226, 338}, {318, 326}, {348, 390});
  bird.cubicTo({372, 432}, {452, 444}, {524, 500});
  bird.lineTo({646, 552});
  bird.lineTo({638, 604});
  bird.lineTo({522, 574});
  bird.cubicTo({470, 656}, {300, 664}, {240, 566});
  bird.cubicTo({216, 520}, {206, 478}, {216, 458});
  bird.close();
  Path wing({326, 470});
  wing.cubicTo({400, 440}, {510, 474}, {580, 566});
  wing.cubicTo({486, 590}, {384, 566}, {326, 470});
  wing.close();
  const Polyline branchSpine = Path({40, 736}).cubicTo({250, 700}, {450, 730}, {690, 676});
  const Polyline branch = tube(branchSpine, 30, 16);

  // Sun, leaves and sparkles round the bird.
  art.outline(circle({560, 200}, 62), 5);
  // Twelve rays at 30-degree steps run from radius 80 to 108, which leaves 18 free around the disc
  // of radius 62.
  for (int k = 0; k < 12; ++k) art.taperedDetail({onEllipse({560, 200}, 80, 80, k * 30), onEllipse({560, 200}, 108, 108, k * 30)}, 5);
  art.detail(cloud(90, 300, 250, 70), LineArt::kFine);
  scatterSparkles(art, ellipse({400, 560}, 310, 260), 8, 707u);
  art.erase(bird);
  art.erase(branch);

  art.outline(branch);
  art.hatch(branch, -8, 22, 2.2);
  // Each pair holds a position along the branch and whether the leaf points up. The tip lies 56 to
  // the right of the root and either 66 above or 70 below it.
  for (const auto& [t, up] : {std::pair<double, bool>{0.12, false}, {0.34, true}, {0.62, false}, {0.86, true}}) {
    const Vec2 p = section(branchSpine, t, t + 0.001).front();
    const Vec2 tip = p + Vec2{56, up ? -66.0 : 70.0};
    const Polyline shape = leaf(p, tip, 0.22);
    // Keeps the branch's outline and hatching from showing through the leaf.
    art.erase(shape);
    art.outline(shape, 5);
    art.detail(Path(p).lineTo(lerp(p, tip, 0.8)), 2.6);
  }
  art.outline(bird);
  // Breast feathers below the wing.
  art.scallops(clipHalfPlane(bird, {200, 500}, {560, 600}), 26, 2.6);
  // The breast feathers run on under the wing, so they are cut away here before it is outlined.
  art.erase(wing);
  art.outline(wing, 6);
  art.detailsInside(wing, {Path({350, 486}).quadTo({460, 470}, {570, 560}), Path({380, 522}).quadTo({470, 520}, {560, 566}),
                           Path({420, 552}).quadTo({490, 566}, {552, 572})}, 3);
  art.scallops(clipHalfPlane(wing, {400, 400}, {400, 700}), 24, 2.4);
  // Tail feathers, eye, beak line, legs.
  art.detail(Polyline{{530, 540}, {640, 576}});
  art.detail(Polyline{{530, 520}, {630, 560}});
  art.boldDot({252, 408}, 12);
  art.erase(circle({248, 403}, 4));
  art.detail(arc({252, 408}, 20, 20, 200, 300), 2.6);
  art.outline(Polyline{{176, 432}, {218, 432}}, 4);
  for (double x : {350.0, 400.0}) {
    art.outline(Polyline{{x, 636}, {x + 6, 712}}, 5);
    // Three toes leave the end of the leg and spread to 1.3 times dx. For the leg at 350 they
    // start at x = 356 and end at 335.2, 356 and 376.8.
    for (double dx : {-16.0, 0.0, 16.0}) art.outline(Path({x + 6, 712}).quadTo({x + 6 + dx, 712}, {x + 6 + dx * 1.3, 728}), 4);
  }
}

void drawOwl(LineArt& art) {
  // Just the right half is traced. It begins and ends on the axis, at (360, 286) and (360, 864),
  // so that the reflected half joins it without a gap.
  Path half({360, 286});
  half.cubicTo({402, 286}, {444, 262}, {488, 214});
  half.cubicTo({482, 276}, {492, 320}, {506, 370});
  half.cubicTo({566, 470}, {584, 650}, {532, 770});
  half.cubicTo({494, 846}, {424, 864}, {360, 864});
  const Polyline body = symmetric(half.points(), kAxis);
  // Inside the inner border line (38 from each edge), tube and all.
  const Polyline branchSpine = Path({64, 884}).cubicTo({250, 860}, {470, 900}, {656, 862});
  const Polyline branch = tube(branchSpine, 34, 20);

  // Night sky: moon, stars; then clear the owl.
  const Vec2 moon{588, 150};
  art.outline(arc(moon, 62, 62, 100, 350), 5);
  // Closes the crescent: the curve joins the two ends of the arc, which are computed from the same
  // centre, radius and angles, and bends through the disc by way of a control point left of its
  // centre.
  art.outline(Path(onEllipse(moon, 62, 62, 350)).quadTo({556, 150}, onEllipse(moon, 62, 62, 100)), 5);
  for (const auto& [c, r] : {std::pair<Vec2, double>{{140, 140}, 14}, {{240, 90}, 9}, {{90, 300}, 9}, {{620, 330}, 12}, {{470, 90}, 8}})
    littleStar(art, c, r);
  scatterSparkles(art, ellipse({360, 580}, 300, 360), 8, 1414u);
  art.erase(body);
  art.erase(branch);
  art.outline(branch);
  art.hatch(branch, -4, 24, 2.2);
  for (double t : {0.08, 0.9}) {
    const Vec2 p = section(branchSpine, t, t + 0.001).front();
    const Polyline shape = leaf(p, {p.x + 40, p.y + 90}, 0.22);
    art.erase(shape);
    art.outline(shape, 5);
    art.detail(Path(p).lineTo({p.x + 34, p.y + 76}), 2.6);
  }

  art.outline(body);
  // Ear tufts, facial disc, eyes, beak.
  both(art, Path({488, 214}).quadTo({460, 270}, {430, 300}), true, 3);
  // Half of the disc, from (360, 350) to (360, 500). Both ends are on the axis, so the reflected
  // line completes it.
  const Polyline disc = Path({360, 350}).cubicTo({420, 300}, {520, 330}, {510, 430}).cubicTo({500, 520}, {400, 520}, {360, 500}).points();
  both(art, disc, true, LineArt::kFine);
  // The centres lie 62 either side of the middle and the outer rings have radius 60, which leaves
  // a gap of 4 between the eyes.
  for (double cx : {298.0, 422.0}) {
    const Vec2 c{cx, 412};
    art.outline(circle(c, 60), 6);
    art.detail(circle(c, 46), 3);
    // The eye is layered by size: a dot of 27, a hole of 13 in it, a dot of 6 in the hole and last
    // the glint. In another order a larger step would cover or clear a smaller one.
    art.boldDot(c, 27);
    art.erase(circle(c, 13));
    art.boldDot(c + Vec2{-2, 0}, 6);
    art.erase(circle(c + Vec2{9, -10}, 5));
    for (int k = 0; k < 16; ++k) art.detail({onEllipse(c, 62, 62, k * 22.5), onEllipse(c, 74, 74, k * 22.5)}, 2.2);
  }
  art.solid({{360, 452}, {376, 474}, {360, 510}, {344, 474}});
  // Belly feathers and wings.
  const Polyline belly = ellipse({360, 676}, 124, 160);
  art.detail(belly, 3);
  art.scallops(scaled(belly, {360, 676}, 0.94, 0.94), 34, 2.8);
  for (const Polyline& w : {Path({470, 500}).cubicTo({540, 580}, {540, 720}, {484, 820}).points(),
                            mirror(Path({470, 500}).cubicTo({540, 580}, {540, 720}, {484, 820}).points())})
    art.outline(w, 6);
  // Wing feathers 44 apart. The top three start 10 further out, and the ends move in by 4 a row,
  // from 530 to 514, following the wing as it narrows.
  for (int i = 0; i < 5; ++i) {
    const double y = 600 + i * 44;
    both(art, Path({500.0 + (i < 3 ? 10 : 0), y}).quadTo({520, y + 20}, {530.0 - i * 4, y + 44}), true, 3);
  }
  // Claws over the branch.
  for (double x : {318.0, 402.0})
    for (double dx : {-16.0, 0.0, 16.0}) art.outline(Path({x + dx, 856}).quadTo({x + dx * 1.2, 880}, {x + dx * 1.4 - 4, 886}), 5);
}

// The background is cleared under the animal, then the far legs go in, and a second clearing puts
// them behind the near ones. The outline, ear and face follow on top.
void drawElephant(LineArt& art) {
  // One closed path takes in the back, both near legs and the trunk.
  Path e({178, 424});
  e.cubicTo({228, 358}, {330, 358}, {380, 400});
  e.cubicTo({460, 370}, {604, 380}, {632, 500});
  e.cubicTo({652, 580}, {642, 650}, {622, 690});
  e.lineTo({622, 846});
  e.lineTo({548, 846});
  e.lineTo({546, 744});
  e.quadTo({476, 764}, {402, 748});
  e.lineTo({402, 846});
  e.lineTo({328, 846});
  e.lineTo({324, 692});
  e.cubicTo({298, 652}, {252, 624}, {222, 612});
  e.cubicTo({190, 644}, {170, 704}, {150, 764});
  e.cubicTo({138, 796}, {104, 802}, {94, 772});
  e.lineTo({110, 756});
  e.cubicTo({124, 704}, {136, 640}, {146, 564});
  e.cubicTo({150, 500}, {150, 458}, {178, 424});
  e.close();
  Path ear({262, 430});
  ear.cubicTo({336, 386}, {410, 420}, {408, 506});
  ear.cubicTo({406, 586}, {352, 646}, {300, 634});
  ear.cubicTo({270, 624}, {262, 584}, {252, 556});
  Polyline earShape = ear.points();
  earShape.push_back({240, 490});
  earShape.push_back(earShape.front());
  // Repeats the trunk's control points from the body path, then closes across its root, so that
  // the hatching stays within the trunk. A change to the trunk has to be made in both places.
  Polyline trunk = Path({222, 612}).cubicTo({190, 644}, {170, 704}, {150, 764}).cubicTo({138, 796}, {104, 802}, {94, 772}).lineTo({110, 756})
                       .cubicTo({124, 704}, {136, 640}, {146, 564}).lineTo({200, 570}).close().points();

  // Sun, grass, water drops; then clear the elephant.
  art.outline(circle({560, 190}, 58), 5);
  art.echoes(circle({560, 190}, 58), {560, 190}, 2, 16, 2.4);
  art.detail(cloud(80, 300, 220, 64), LineArt::kFine);
  art.detail(cloud(400, 520, 300, 40), LineArt::kHatch);
  for (const Vec2& d : {Vec2{80, 700}, Vec2{60, 640}, Vec2{96, 600}}) {
    art.detail(Path({d.x, d.y - 16}).quadTo({d.x + 12, d.y}, {d.x, d.y + 10}).quadTo({d.x - 12, d.y}, {d.x, d.y - 16}), 3);
  }
  art.detail(Polyline{{46, 850}, {674, 850}}, 3);
  for (double x : {80.0, 230.0, 470.0, 660.0}) grassTuft(art, {x, 850}, 40);
  for (int i = 0; i < 3; ++i) art.detail(wave(120 + i * 120, 240 + i * 150, 900 + i * 40, 4, 40), 2.2);
  art.erase(e);
  // The far legs, seen between the near ones.
  for (double x0 : {392.0, 502.0}) {
    const Polyline leg{{x0, 750}, {x0, 838}, {x0 + 52, 838}, {x0 + 52, 748}};
    // Clears a box 4 wider than the leg on either side, so the ground line and grass do not run
    // through it. The leg ends at 838, 8 above the near feet, which sets it further back.
    art.erase(Polyline{{x0 - 4, 748}, {x0 + 56, 748}, {x0 + 56, 842}, {x0 - 4, 842}, {x0 - 4, 748}});
    art.outline(leg, 5);
    for (int k = 0; k < 2; ++k) art.detail(arc({x0 + 16 + k * 20, 838}, 8, 8, 180, 360), 2.6);
  }
  // The far legs reach under the near ones: 392 to 444 overlaps the front leg, which ends at 402,
  // and 502 to 554 overlaps the hind leg, which begins at 548. Clearing the body again removes
  // those strips and has to come before its outline.
  art.erase(e);

  art.outline(e);
  art.erase(earShape);
  art.outline(ear);
  art.echoes(earShape, {300, 510}, 2, 18, 2.6);
  art.detail(Path({300, 470}).quadTo({350, 500}, {340, 570}), 2.6);
  art.detail(Path({290, 520}).quadTo({320, 540}, {310, 590}), 2.6);
  art.hatch(trunk, -14, 24, 2.6);
  // Eye, tusk, toes, wrinkles, tail.
  art.solid(Path({196, 476}).quadTo({210, 466}, {224, 478}).quadTo({210, 488}, {196, 476}).close());
  art.detail(arc({210, 476}, 20, 16, 200, 330), 2.6);
  const Polyline tusk = Path({212, 600}).quadTo({196, 646}, {156, 656}).quadTo({194, 628}, {200, 596}).close();
  // The trunk's hatching is already in place and would otherwise cross the tusk.
  art.erase(tusk);
  art.outline(tusk, 4.5);
  for (double x0 : {328.0, 548.0})
    for (int k = 0; k < 3; ++k) art.detail(arc({x0 + 14 + k * 22, 846}, 9, 9, 180, 360), 3);
  // Four skin folds, 14 apart from y = 720 to 762, centred on the near hind leg; the next loop
  // does the same for the front leg.
  for (int k = 0; k < 4; ++k) art.detail(arc({586, 720.0 + k * 14}, 22, 8, 200, 340), 2.4);
  for (int k = 0; k < 4; ++k) art.detail(arc({364, 720.0 + k * 14}, 22, 8, 200, 340), 2.4);
  art.detail(Path({450, 520}).quadTo({500, 500}, {560, 530}), 2.6);
  art.detail(Path({430, 590}).quadTo({500, 570}, {580, 600}), 2.6);
  art.outline(Path({636, 540}).quadTo({664, 590}, {660, 650}), 4.5);
  // Both strands of the tuft start at (660, 650), where the tail line ends.
  art.taperedOutline(Path({660, 650}).lineTo({652, 690}), 10);
  art.taperedOutline(Path({660, 650}).lineTo({672, 686}), 10);
}

}  // namespace content
