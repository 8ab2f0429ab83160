// Cover subjects: house, rocket, car, sailboat.
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "cover_subjects.h"
#include "ornaments.h"

namespace content {
namespace {

// Draws four built subjects, a house, a rocket, a car and a sailboat, each set in its own scenery.
// Every function first builds the closed shapes of its subject, then draws the background, clears
// the subject's shapes out of it, and finally strokes outlines and details from the back parts to
// the front ones. Erase acts on what is already drawn, so the sequence of calls decides what hides
// what. Shapes are given in fixed picture pixels with y growing downwards, and only the rocket is
// mirrored about this axis; symmetry elsewhere is written out in the numbers.
constexpr double kAxis = 360;

// The first corner is repeated at the end, so the result is a closed loop fit for both erase and
// outline.
Polyline box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}; }

// A sun: ring, inner echo and tapered rays.
void sun(LineArt& art, Vec2 c, double r) {
  // Nothing is cleared behind the sun, so call it before the subject. The rays reach r + 42, so a
  // sun of radius 50 needs 92 free pixels around its centre, and r has to exceed 14 for the inner
  // ring.
  art.outline(circle(c, r), 5);
  art.detail(circle(c, r - 14), 2.4);
  for (int k = 0; k < 12; ++k) art.taperedDetail({onEllipse(c, r + 16, r + 16, k * 30), onEllipse(c, r + 42, r + 42, k * 30)}, 5);
}

// A window with a cross of bars, a sill and curtains.
void window(LineArt& art, double x0, double y0, double x1, double y1) {
  // Clears 8 pixels round the frame but 16 below it, making room for the sill at y1 + 8. Call it
  // after the wall is drawn.
  art.erase(box(x0 - 8, y0 - 8, x1 + 8, y1 + 16));
  art.outline(box(x0, y0, x1, y1), 6);
  const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
  art.detail(Polyline{{mx, y0}, {mx, y1}}, 4);
  art.detail(Polyline{{x0, my}, {x1, my}}, 4);
  art.outline(Polyline{{x0 - 10, y1 + 8}, {x1 + 10, y1 + 8}}, 6);
  art.detail(Path({x0 + 4, y0 + 4}).quadTo({x0 + 6, my}, {x0 + 18, y1 - 4}), 2.4);
  art.detail(Path({x1 - 4, y0 + 4}).quadTo({x1 - 6, my}, {x1 - 18, y1 - 4}), 2.4);
}

}  // namespace

void drawHouse(LineArt& art) {
  const Polyline walls = box(190, 560, 530, 884);
  // The eaves overhang the walls by 40 on each side, and the roof's base lies 24 below the top of
  // the walls, so no gap can open between them.
  const Polyline roof{{150, 584}, {360, 340}, {570, 584}, {150, 584}};
  const Polyline chimney = box(430, 390, 484, 520);

  sun(art, {140, 170}, 50);
  art.detail(cloud(420, 640, 200, 70), LineArt::kFine);
  gull(art, {300, 150}, 40);
  gull(art, {350, 190}, 26);
  // Smoke puffs from the chimney.
  for (const auto& [p, r] : {std::pair<Vec2, double>{{470, 350}, 16}, {{492, 300}, 22}, {{524, 236}, 30}}) art.detail(circle(p, r), 3);
  // Fence either side, ground and the path to the door.
  for (double x = 56; x < 190; x += 30) art.detail(Polyline{{x, 884}, {x, 806}, {x + 9, 794}, {x + 18, 806}, {x + 18, 884}}, 3);
  for (double x = 546; x < 670; x += 30) art.detail(Polyline{{x, 884}, {x, 806}, {x + 9, 794}, {x + 18, 806}, {x + 18, 884}}, 3);
  for (double y : {826.0, 860.0}) {
    art.detail(Polyline{{46, y}, {190, y}}, 3);
    art.detail(Polyline{{530, y}, {674, y}}, 3);
  }
  art.outline(Polyline{{40, 892}, {680, 892}}, 5);
  art.outline(Path({316, 900}).cubicTo({300, 960}, {250, 1000}, {200, 1044}), 4.5);
  art.outline(Path({404, 900}).cubicTo({430, 960}, {490, 1000}, {540, 1044}), 4.5);
  // Stepping stones drift left and grow as they near the viewer: the first is at (360, 930) with
  // radius 26, the last at (288, 1026) with radius 44.
  for (int i = 0; i < 4; ++i) art.detail(ellipse({360.0 - i * 30 + i * i * 2, 930.0 + i * 32}, 26 + i * 6, 8 + i * 2), 2.4);
  for (double x : {90.0, 640.0}) grassTuft(art, {x, 1000}, 40);
  // The bushes are centred just inside the wall edges, at 196 against 190. Clearing the walls
  // afterwards cuts away their inner parts, so they appear to grow behind the house.
  for (const Vec2& c : {Vec2{196, 860}, Vec2{524, 860}}) {
    const Polyline bush = lobedCircle(c, 54, 7, 12);
    art.erase(bush);
    art.outline(bush, 5);
    art.stipple(scaled(bush, c, 0.7, 0.7), 16, 2.6);
  }
  art.erase(walls);
  art.erase(chimney);

  art.outline(chimney, 6);
  art.outline(box(420, 380, 494, 398), 5);
  art.hatch(chimney, 0, 16, 2.2);
  // Clearing the roof after stroking the chimney hides the chimney's foot. The right slope crosses
  // it from about y = 421 on its left side to 484 on its right, so its lower end at 520 never
  // shows.
  art.erase(roof);
  art.outline(roof, 7);
  art.scallops(scaled(roof, {360, 500}, 0.86, 0.86), 34, 2.8);
  // The round window is cleared out of the finished scallops; drawn earlier, it would be tiled
  // over.
  art.erase(circle({360, 500}, 40));
  art.outline(circle({360, 500}, 34), 5);
  art.detail(Polyline{{326, 500}, {394, 500}}, 3);
  art.detail(Polyline{{360, 466}, {360, 534}}, 3);
  // Walls: brick clusters, windows, door with its step.
  art.outline(Polyline{{190, 584}, {190, 884}, {530, 884}, {530, 584}}, 7);
  for (const Vec2& o : {Vec2{206, 760}, Vec2{452, 770}, Vec2{228, 600}, Vec2{456, 596}}) {
    art.detail(box(o.x, o.y, o.x + 36, o.y + 16), 2.4);
    // The lower brick is shifted by half a brick, 18 of 36, to give the staggered bond.
    art.detail(box(o.x + 18, o.y + 16, o.x + 54, o.y + 32), 2.4);
  }
  window(art, 222, 636, 302, 716);
  window(art, 418, 636, 498, 716);
  Path door({318, 884});
  door.lineTo({318, 770}).append(arc({360, 770}, 42, 42, 180, 360)).lineTo({402, 884});
  // The same arch as the door but 8 pixels larger, radius 50 against 42, which leaves a blank
  // margin in the wall round the frame. Angles 180 to 360 run over the top because y grows
  // downwards.
  art.erase(Path({310, 890}).lineTo({310, 770}).append(arc({360, 770}, 50, 50, 180, 360)).lineTo({410, 890}).close());
  art.outline(door, 6);
  for (double x : {340.0, 360.0, 380.0}) art.detail(Polyline{{x, 740}, {x, 880}}, 2.4);
  art.boldDot({390, 826}, 6);
  art.outline(box(300, 884, 420, 900), 5);
}

void drawRocket(LineArt& art) {
  Path half({360, 150});
  half.cubicTo({420, 190}, {462, 300}, {466, 420});
  half.lineTo({466, 700});
  half.quadTo({462, 744}, {440, 760});
  half.lineTo({360, 760});
  // The half outline starts at the nose and ends at the base, both on the axis, so its mirror
  // image joins it without a gap.
  const Polyline body = symmetric(half.points(), kAxis);
  const Polyline finR = Path({466, 580}).cubicTo({530, 620}, {562, 700}, {558, 812}).lineTo({502, 770}).lineTo({466, 744}).close().points();
  const Polyline finL = mirroredX(finR, kAxis);
  const Polyline nozzle{{318, 760}, {402, 760}, {418, 806}, {302, 806}, {318, 760}};
  const Polyline flame = Path({308, 812}).cubicTo({292, 890}, {336, 950}, {360, 1030}).cubicTo({384, 950}, {428, 890}, {412, 812}).close().points();

  // Space around: a ringed planet, stars, speed lines, smoke.
  const Vec2 planet{140, 200};
  art.outline(circle(planet, 48), 5);
  art.hatch(circle(planet, 44), 30, 12, 2.2);
  art.erase(ellipse(planet, 92, 22, -20));
  art.outline(ellipse(planet, 86, 18, -20), 4.5);
  // Makes the ring pass behind the planet: this triangle, above the ring's long axis, wipes the
  // upper run of the ring across the disc. It also cuts the planet's own edge, which the arc that
  // follows restores.
  art.erase(Path(onEllipse(planet, 46, 46, 160)).lineTo(onEllipse(planet, 46, 46, 340)).lineTo(onEllipse(planet, 60, 60, 270)).close());
  art.outline(arc(planet, 48, 48, 180, 342), 5);
  for (const auto& [p, r] : {std::pair<Vec2, double>{{600, 150}, 18}, {{560, 330}, 10}, {{120, 460}, 14}, {{640, 560}, 12}, {{220, 90}, 9}})
    littleStar(art, p, r);
  art.outline(circle({590, 250}, 20), 4);
  for (const auto& [x, y0, y1] : {std::tuple<double, double, double>{200, 520, 700}, {230, 600, 760}, {520, 520, 700}, {490, 620, 780}})
    art.taperedDetail({{x, y0}, {x, y1}}, 4.5);
  const Polyline smokeL = cloud(60, 300, 1040, 90), smokeR = cloud(420, 660, 1040, 96);
  art.outline(smokeL, 5);
  art.outline(smokeR, 5);
  scatterSparkles(art, Polyline{{200, 120}, {520, 120}, {600, 820}, {120, 820}, {200, 120}}, 8, 909u);
  art.erase(body);
  art.erase(finL);
  art.erase(finR);
  art.erase(flame);

  for (const Polyline* fin : {&finL, &finR}) {
    art.outline(*fin, 6);
    art.hatch(*fin, 70, 12, 2.2);
  }
  // The body is cleared a second time because the fins have been stroked since the first; this
  // removes any of their lines and hatching that reach into the hull.
  art.erase(body);
  art.outline(body, 7);
  // Nose cone, bands with rivets, porthole.
  const Polyline cone = clipHalfPlane(body, {700, 290}, {0, 290});
  art.outline(Path({262, 292}).quadTo({360, 310}, {458, 292}), 5);
  art.hatch(cone, 45, 12, 2.4);
  for (double y : {560.0, 690.0}) {
    // The hull runs from x = 254 to 466 at y = 560, and these lines go 4 pixels beyond it on both
    // sides so that trimming makes them meet the outline exactly.
    art.detailsInside(body, {Polyline{{250, y}, {470, y}}, Polyline{{250, y + 18}, {470, y + 18}}}, 3);
    for (double x = 272; x < 460; x += 24) art.fineDot({x, y + 9}, 3);
  }
  const Vec2 hole{360, 420};
  art.erase(circle(hole, 64));
  art.outline(circle(hole, 58), 7);
  art.detail(circle(hole, 44), 3);
  art.taperedOutline(arc(hole, 30, 30, 200, 260), 8);
  // The centre fin is drawn straight through to y = 812; clearing the nozzle next removes the
  // stretch from 760 to 806, so the nozzle lies in front.
  art.outline(Polyline{{360, 700}, {360, 812}}, 7);
  art.erase(nozzle);
  art.outline(nozzle, 5);
  art.outline(flame, 6);
  art.detail(Path({330, 820}).cubicTo({330, 880}, {350, 920}, {360, 960}).cubicTo({370, 920}, {390, 880}, {390, 820}), 3.4);
  art.detail(Path({348, 830}).quadTo({352, 870}, {360, 900}).quadTo({368, 870}, {372, 830}), 2.6);
}

void drawCar(LineArt& art) {
  Path car({100, 700});
  car.lineTo({92, 624});
  car.cubicTo({92, 592}, {110, 576}, {150, 572});
  car.lineTo({212, 566});
  car.cubicTo({242, 500}, {272, 456}, {332, 450});
  car.lineTo({438, 450});
  car.cubicTo({480, 452}, {512, 500}, {542, 560});
  car.cubicTo({594, 566}, {632, 580}, {638, 622});
  car.lineTo({642, 700});
  car.lineTo({580, 700});
  // The underside is traced from right to left. Going from 0 to -180 degrees leads from (580, 700)
  // over the top at y = 630 to (440, 700), cutting a wheel arch up into the body; a positive sweep
  // would bulge below it.
  car.append(arc({510, 700}, 70, 70, 0, -180));
  car.lineTo({290, 700});
  car.append(arc({220, 700}, 70, 70, 0, -180));
  car.close();

  // Scenery: hills with trees, sun, clouds, the road.
  sun(art, {560, 170}, 46);
  art.detail(cloud(70, 290, 200, 70), LineArt::kFine);
  art.detail(cloud(330, 460, 290, 44), LineArt::kHatch);
  art.detail(Path({40, 470}).cubicTo({180, 380}, {300, 400}, {420, 450}).cubicTo({520, 490}, {600, 420}, {680, 430}), 3.4);
  for (const Vec2& t : {Vec2{150, 420}, Vec2{610, 430}}) {
    art.detail(Polyline{t, t + Vec2{0, -30}}, 3);
    art.detail(circle(t + Vec2{0, -46}, 20), 3);
  }
  art.outline(Polyline{{40, 770}, {680, 770}}, 5);
  for (double x = 70; x < 660; x += 110) art.outline(Polyline{{x, 850}, {x + 54, 850}}, 6);
  art.outline(Polyline{{40, 930}, {680, 930}}, 4);
  for (double x : {110.0, 330.0, 560.0}) grassTuft(art, {x, 1010}, 44);
  for (double y : {610.0, 650.0, 690.0}) art.taperedDetail({{36, y}, {80, y}}, 5);
  // Headlight beams fan out: for y = 586 the near end is 608 - 24 * 0.2 = 603.2, so starts only
  // 4.8 apart spread to 24 at the far end.
  for (double y : {586.0, 610.0, 634.0}) art.taperedDetail({{664, 608 + (y - 610) * 0.2}, {690, y}}, 4);
  art.erase(car);

  art.outline(car, 7);
  // Windows, door, trim, lights, bumpers.
  const Polyline rear = Path({238, 560}).lineTo({262, 506}).quadTo({288, 472}, {330, 470}).lineTo({372, 470}).lineTo({372, 560}).close().points();
  const Polyline front = Path({392, 470}).lineTo({436, 470}).quadTo({470, 476}, {510, 560}).lineTo({392, 560}).close().points();
  art.outline(rear, 5);
  art.outline(front, 5);
  // Scaling about the middle of the window keeps the glass hatching clear of its frame.
  art.hatch(scaled(front, {450, 515}, 0.8, 0.8), -50, 14, 2.2);
  art.hatch(scaled(rear, {305, 515}, 0.8, 0.8), -50, 14, 2.2);
  art.detail(Polyline{{100, 610}, {636, 610}}, 3);
  // The door edge runs down the 20-pixel post between the windows, which end at 372 and start at
  // 392.
  art.detail(Polyline{{382, 470}, {382, 690}}, 3.4);
  art.detail(Path({382, 690}).lineTo({520, 690}).quadTo({540, 640}, {530, 570}), 3.4);
  art.outline(Polyline{{400, 626}, {432, 626}}, 5);
  art.outline(circle({620, 604}, 14), 4.5);
  art.outline(box(92, 592, 108, 616), 4);
  art.outline(Polyline{{628, 684}, {664, 684}}, 8);
  art.outline(Polyline{{72, 684}, {100, 684}}, 8);
  // Wheels with spokes.
  for (double x : {220.0, 510.0}) {
    const Vec2 c{x, 700};
    // The cleared radius of 62 stays within the arch radius of 70, so the arch line survives,
    // while the tyre at 56 keeps a gap of 14 to it.
    art.erase(circle(c, 62));
    art.outline(circle(c, 56), 8);
    art.detail(circle(c, 38), 3.4);
    art.boldDot(c, 10);
    // Spokes run from 14 to 36, fitting between the hub dot of 10 and the inner ring of 38.
    for (int k = 0; k < 6; ++k) art.detail({onEllipse(c, 14, 14, k * 60 + 15), onEllipse(c, 36, 36, k * 60 + 15)}, 3);
  }
}

void drawSailboat(LineArt& art) {
  const Polyline hull = Path({148, 700}).lineTo({592, 700}).cubicTo({572, 760}, {532, 792}, {470, 802}).lineTo({252, 802})
                            .cubicTo({200, 792}, {168, 752}, {148, 700}).close().points();
  const Polyline mainSail = Path({384, 232}).cubicTo({470, 330}, {560, 500}, {592, 660}).lineTo({384, 660}).close().points();
  const Polyline jib = Path({356, 256}).lineTo({356, 660}).lineTo({168, 660}).cubicTo({220, 540}, {300, 372}, {356, 256}).close().points();

  sun(art, {150, 170}, 50);
  art.detail(cloud(440, 650, 170, 64), LineArt::kFine);
  for (const auto& [p, s] : {std::pair<Vec2, double>{{520, 300}, 44}, {{600, 350}, 30}, {{250, 320}, 26}}) gull(art, p, s);
  // Sea: rows of waves, some with curling crests.
  for (int i = 0; i < 8; ++i) {
    // Rows lie 34 apart from y = 780 to 1018, and the values passed for the wave shape grow with
    // i, so nearer rows differ from far ones. The first row crosses the hull, which reaches down
    // to 802, so the hull must be cleared after this loop.
    const double y = 780 + i * 34;
    art.detail(wave(50, 670, y, 7 + i * 0.6, 80 + i * 6, i * 0.9), i % 2 ? 2.4 : 3.4);
  }
  for (const Vec2& c : {Vec2{110, 900}, Vec2{560, 980}, Vec2{300, 1010}}) art.outline(arc(c, 22, 18, 180, 360), 4);
  art.erase(hull);
  art.erase(mainSail);
  art.erase(jib);
  // A strip for the mast in the gap between the sails, which start 14 pixels to either side of x =
  // 370. All clearing is done before any part of the boat is stroked, so no part can damage a
  // neighbour's outline.
  art.erase(box(362, 200, 378, 700));

  art.outline(Polyline{{370, 196}, {370, 700}}, 7);
  // The pennant starts and ends on the mast and is left open there, as the mast line already forms
  // that side.
  art.outline(Polyline{{370, 200}, {430, 210}, {418, 222}, {440, 236}, {370, 240}}, 4.5);
  art.outline(mainSail, 6);
  art.outline(jib, 6);
  std::vector<Polyline> seams, jibSeams;
  // Seams run on to x = 600, beyond the curved edge of the sail, and detailsInside cuts them to
  // it; the jib's seams do the same to the left. Changing a sail's curve therefore needs no change
  // here.
  for (double y : {340.0, 440.0, 540.0}) seams.push_back(Path({384, y}).quadTo({470, y + 12}, {600, y + 30}));
  for (double y : {380.0, 480.0, 580.0}) jibSeams.push_back(Path({356, y}).quadTo({280, y + 10}, {160, y + 26}));
  art.detailsInside(mainSail, seams, 3);
  art.detailsInside(jib, jibSeams, 3);
  art.hatch(clipHalfPlane(mainSail, {470, 300}, {470, 700}), 80, 12, 2.2);
  art.outline(Polyline{{384, 672}, {604, 672}}, 6);
  art.outline(hull, 7);
  // Unlike the seams, these hull lines are not clipped: their ends are fitted by hand to the
  // hull's sides and must follow any change to its shape.
  art.detail(Polyline{{170, 730}, {578, 730}}, 3);
  art.detail(Polyline{{196, 770}, {556, 770}}, 3);
  for (double x : {260.0, 360.0, 460.0}) {
    // A radius of 16 round y = 750 covers 734 to 766, just fitting between the hull lines at 730
    // and 770 without cutting them.
    art.erase(circle({x, 750}, 16));
    art.outline(circle({x, 750}, 12), 4.5);
  }
}

}  // namespace content
