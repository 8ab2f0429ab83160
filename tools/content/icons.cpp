/*
 * Draws the white interface icons from a table of names and drawing functions. Each function adds
 * strokes, fills and dots to a blank mask in fixed pixel coordinates around the centre (48, 48),
 * and icons() then paints that mask white and names the picture. Steps that cut something away act
 * only on what is already in the mask, so their place in the drawing order matters. Variants such
 * as the "off" icons, the zoom icons and the arrows reuse one shared drawing.
 */
#include "icons.h"

#include <cmath>
#include <string>

#include "ui_sprites.h"

namespace content {
namespace {

// The base stroke width; the icons vary it by a few pixels, so changing it thickens nearly all of
// them together.
constexpr double kLine = 7.0;
constexpr double S = kIconSize;

using Draw = void (*)(Mask&);

// The first corner is repeated at the end, so that a stroke along the result closes the fourth
// side.
Polyline rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}; }

// A diagonal slash with a clear gap around it, for the "off" icons.
void slash(Mask& m) {
  // Call this last: it cuts through whatever is in the mask. The cut is 16 pixels wide and the
  // slash 7, which leaves 4.5 clear pixels on either side. Stroking before subtracting would erase
  // the slash itself.
  Mask gap(m.width(), m.height());
  gap.stroke({{16, 16}, {80, 80}}, kLine + 9);
  m.subtract(gap);
  m.stroke({{16, 16}, {80, 80}}, kLine);
}

void pen(Mask& m) {
  // Drawn lying flat, tip to the left, then turned so the tip points down-left.
  Mask flat(m.width(), m.height());
  flat.stroke(rect(34, 37, 80, 59), kLine - 1);
  flat.stroke({{34, 37}, {14, 48}, {34, 59}}, kLine - 1);
  // The solid point ends on the centre lines of the two nib strokes: from (14, 48) to (34, 37) the
  // line rises 0.55 per pixel, so at x = 22 it is at 48 - 4.4 = 43.6.
  flat.fill({{14, 48}, {22, 43.6}, {22, 52.4}});
  flat.stroke({{70, 37}, {70, 59}}, kLine - 2);
  // Turn by sampling: rotate every pixel centre back into the flat picture.
  for (int y = 0; y < m.height(); ++y)
    for (int x = 0; x < m.width(); ++x) {
      // Going from target to source leaves no holes in the result. Since the lookup turns
      // clockwise, the drawing appears turned the other way: the tip at (14, 48) ends up near (24,
      // 72).
      const Vec2 p = rotated(Vec2{x + 0.5, y + 0.5}, {S / 2, S / 2}, 45);
      // Pixel centres lie at half coordinates, hence the 0.5: p.x = 10.75 gives fx = 10 and tx =
      // 0.25, a quarter of the way to the next centre. floor is needed because p can be negative,
      // where a plain cast would round towards 0.
      const int fx = static_cast<int>(std::floor(p.x - 0.5)), fy = static_cast<int>(std::floor(p.y - 0.5));
      const double tx = p.x - 0.5 - fx, ty = p.y - 0.5 - fy;
      // Points outside the flat picture count as empty. The lookup does leave it: the top-left
      // pixel centre turns to about (48, -19).
      auto get = [&](int xx, int yy) {
        return (xx < 0 || yy < 0 || xx >= flat.width() || yy >= flat.height()) ? 0.0f : flat.at(xx, yy);
      };
      const double v = (get(fx, fy) * (1 - tx) + get(fx + 1, fy) * tx) * (1 - ty) +
                       (get(fx, fy + 1) * (1 - tx) + get(fx + 1, fy + 1) * tx) * ty;
      // Taking the larger value keeps anything the mask already held.
      m.at(x, y) = std::max(m.at(x, y), static_cast<float>(v));
    }
}

void eraser(Mask& m) {
  const Vec2 c{50, 44};
  // Body, tip and dividing bar are laid out upright and turned by the same angle about the same
  // point, which keeps them aligned.
  const Polyline body = rotated(roundedRect(18, 30, 82, 58, 7), c, -35);
  m.stroke(body, kLine - 1);
  const Polyline tip = rotated(roundedRect(18, 30, 42, 58, 7), c, -35);
  m.fill(tip);
  m.stroke(rotated(Polyline{{42, 30}, {42, 58}}, c, -35), kLine - 1);
  m.stroke({{40, 82}, {82, 82}}, kLine - 2);
}

Polyline eyeOutline() {
  Path p({10, 48});
  // A quadratic curve gets halfway to its control point, so the lids peak at y = 28 and y = 68,
  // not at 8 and 88. The 7-pixel ring of radius 13 drawn by eye() just touches their inner edges.
  p.quadTo({48, 8}, {86, 48}).quadTo({48, 88}, {10, 48});
  return p.points();
}

void eye(Mask& m) {
  m.stroke(eyeOutline(), kLine);
  m.stroke(circle({48, 48}, 13), kLine);
  m.dot({48, 48}, 5);
}

void eyeOff(Mask& m) {
  eye(m);
  slash(m);
}

void picture(Mask& m) {
  m.stroke(roundedRect(12, 18, 84, 78, 10), kLine);
  Mask hills(m.width(), m.height());
  // The hills stand on y = 74, just above the frame's inner edge at 74.5.
  hills.fill({{18, 74}, {40, 46}, {54, 62}, {64, 52}, {80, 72}, {80, 74}});
  m.unite(hills);
  m.dot({63, 35}, 7);
}

void pictureOff(Mask& m) {
  picture(m);
  slash(m);
}

void save(Mask& m) {
  Path outer({16, 14});
  outer.lineTo({68, 14}).lineTo({82, 28}).lineTo({82, 82}).lineTo({14, 82}).lineTo({14, 14});
  m.stroke(outer, kLine);
  m.stroke(rect(30, 16, 62, 34), kLine - 2);
  m.fill(rect(50, 19, 56, 31));
  m.stroke(roundedRect(28, 52, 68, 80, 4), kLine - 2);
}

void load(Mask& m) {
  Path back({12, 74});
  back.lineTo({12, 22}).lineTo({36, 22}).lineTo({44, 30}).lineTo({76, 30}).lineTo({76, 40});
  m.stroke(back, kLine);
  Path front({12, 74});
  front.lineTo({24, 42}).lineTo({88, 42}).lineTo({76, 74}).lineTo({12, 74});
  m.stroke(front, kLine);
}

void palette(Mask& m) {
  Path p({48, 12});
  p.cubicTo({72, 12}, {86, 30}, {86, 46});
  p.cubicTo({86, 60}, {74, 62}, {66, 60});
  p.cubicTo({56, 58}, {52, 66}, {56, 74});
  p.cubicTo({60, 82}, {54, 86}, {46, 84});
  p.cubicTo({24, 82}, {10, 66}, {10, 46});
  // The last piece returns to the start, and both controls beside that point lie at y = 12, so the
  // outline closes without a kink.
  p.cubicTo({10, 26}, {26, 12}, {48, 12});
  m.stroke(p, kLine);
  for (Vec2 c : {Vec2{30, 42}, Vec2{42, 27}, Vec2{61, 29}, Vec2{31, 62}}) m.dot(c, 6.5);
}

void restart(Mask& m) {
  const Vec2 c{48, 50};
  const double r = 30;
  // The arc covers 290 degrees and leaves 70 open near the top.
  m.stroke(arc(c, r, r, -40, 250), kLine);
  // Arrowhead at the arc's start, pointing along the turn.
  const Vec2 tip = onEllipse(c, r, r, -40);
  const Vec2 along = onEllipse(c, r, r, -70);
  const double a = std::atan2(tip.y - along.y, tip.x - along.x);
  auto at = [&](double len, double off) {
    return Vec2{tip.x + len * std::cos(a) - off * std::sin(a), tip.y + len * std::sin(a) + off * std::cos(a)};
  };
  m.fill({at(9, 0), at(-12, 14), at(-12, -14)});
}

void back(Mask& m) {
  m.stroke({{22, 48}, {80, 48}}, kLine + 1);
  m.stroke({{46, 22}, {20, 48}, {46, 74}}, kLine + 1);
}

void share(Mask& m) {
  const Vec2 a{68, 22}, b{26, 48}, c{68, 74};
  m.stroke({a, b, c}, kLine - 1);
  for (Vec2 p : {a, b, c}) m.dot(p, 12);
}

void starIcon(Mask& m) {
  // The centre is 3 pixels below the middle because a five-pointed star reaches 40 up but only
  // about 32 down.
  const Polyline s = star({48, 51}, 40, 17, 5);
  m.fill(s);
  // The stroke over the star's own edge rounds its points and widens it by 2 pixels.
  m.stroke(s, 4);
}

void key(Mask& m) {
  const Vec2 c{48, 48};
  // The key is laid out level and each part turned by the same -40 degrees. The shaft starts at x
  // = 43, which is the ring's centre 28 plus its radius 15.
  m.stroke(rotated(circle({28, 48}, 15), c, -40), kLine);
  m.stroke(rotated(Polyline{{43, 48}, {86, 48}}, c, -40), kLine);
  m.stroke(rotated(Polyline{{74, 48}, {74, 62}}, c, -40), kLine);
  m.stroke(rotated(Polyline{{84, 48}, {84, 58}}, c, -40), kLine);
}

void closeIcon(Mask& m) {
  m.stroke({{24, 24}, {72, 72}}, kLine + 1);
  m.stroke({{72, 24}, {24, 72}}, kLine + 1);
}

void check(Mask& m) { m.stroke({{18, 50}, {38, 70}, {80, 26}}, kLine + 1); }

void lock(Mask& m) {
  // Angles grow clockwise from the right, so 180 to 360 is the upper half. It ends at y = 40, and
  // the two short strokes below carry the shackle down to the body at y = 44.
  m.stroke(arc({48, 40}, 17, 19, 180, 360), kLine);
  m.stroke({{31, 40}, {31, 44}}, kLine);
  m.stroke({{65, 40}, {65, 44}}, kLine);
  m.fill(roundedRect(18, 44, 78, 86, 8));
  Mask hole(m.width(), m.height());
  hole.dot({48, 60}, 7);
  hole.fill({{44, 62}, {52, 62}, {54, 76}, {42, 76}});
  // The keyhole has to be cut after the body is filled.
  m.subtract(hole);
}

void gallery(Mask& m) {
  for (double x : {14.0, 54.0})
    for (double y : {14.0, 54.0}) m.stroke(roundedRect(x + 3, y + 3, x + 25, y + 25, 5), kLine - 1);
}

void video(Mask& m) {
  m.stroke(roundedRect(10, 20, 86, 76, 12), kLine);
  m.fill({{40, 34}, {64, 48}, {40, 62}});
}

void brushSmall(Mask& m) { m.dot({48, 48}, 10); }
void brushLarge(Mask& m) { m.dot({48, 48}, 30); }

// A magnifying glass: lens up-left, handle down-right; `mark` draws inside
// the lens (nothing, a plus or a minus).
void magnifier(Mask& m, int mark) {
  const Vec2 c{40, 40};
  m.stroke(circle(c, 24), kLine);
  m.stroke({{58, 58}, {82, 82}}, kLine + 4);
  // Any nonzero mark draws the level bar and only a positive one adds the upright, so -1 gives a
  // minus and 1 a plus.
  if (mark != 0) m.stroke({{28, 40}, {52, 40}}, kLine - 1);
  if (mark > 0) m.stroke({{40, 28}, {40, 52}}, kLine - 1);
}

void zoom(Mask& m) { magnifier(m, 0); }
void zoomIn(Mask& m) { magnifier(m, 1); }
void zoomOut(Mask& m) { magnifier(m, -1); }

// An arrowhead pointing from the centre towards (dx, dy).
void arrow(Mask& m, double dx, double dy) {
  const Vec2 c{48, 48};
  // Maps distances along and across the direction to picture points. (dx, dy) must have length 1,
  // or the arrow changes size. For up, (0, -1), at(26, 0) is (48, 22) and at(2, -24) is (24, 46).
  auto at = [&](double along, double across) { return Vec2{c.x + along * dx - across * dy, c.y + along * dy + across * dx}; };
  m.stroke({at(-26, 0), at(24, 0)}, kLine + 1);
  m.stroke({at(2, -24), at(26, 0), at(2, 24)}, kLine + 1);
}

void arrowUp(Mask& m) { arrow(m, 0, -1); }
void arrowDown(Mask& m) { arrow(m, 0, 1); }
void arrowLeft(Mask& m) { arrow(m, -1, 0); }
void arrowRight(Mask& m) { arrow(m, 1, 0); }

// Four corners of a frame: fit the whole picture in view.
void fit(Mask& m) {
  for (double sx : {-1.0, 1.0})
    for (double sy : {-1.0, 1.0}) {
      const Vec2 corner{48 + sx * 32, 48 + sy * 32};
      // Both arms run back towards the middle: for sx = sy = -1 the corner is (16, 16) and the
      // arms end at (36, 16) and (16, 36).
      m.stroke({{corner.x - sx * 20, corner.y}, corner, {corner.x, corner.y - sy * 20}}, kLine);
    }
}

// A curved arrow turning back to the left (undo); mirrored for redo.
void turnArrow(Mask& m, bool mirrored) {
  // Only x is mirrored, 26 becoming 70, so both versions keep the same heights.
  auto x = [&](double v) { return mirrored ? S - v : v; };
  Path p({x(26), 40});
  p.quadTo({x(26), 22}, {x(50), 22}).quadTo({x(80), 22}, {x(80), 50}).quadTo({x(80), 76}, {x(50), 76});
  m.stroke(p.points(), kLine);
  m.fill({{x(10), 40}, {x(40), 40}, {x(26), 58}});
}

void undo(Mask& m) { turnArrow(m, false); }
void redo(Mask& m) { turnArrow(m, true); }

// A tray with an arrow rising out of it.
void exportIcon(Mask& m) {
  m.stroke({{18, 52}, {18, 80}, {78, 80}, {78, 52}}, kLine);
  // The shaft stops at y = 62, so its cap stays 11 pixels clear of the tray's floor.
  m.stroke({{48, 62}, {48, 18}}, kLine);
  m.stroke({{30, 34}, {48, 16}, {66, 34}}, kLine);
}

// A play triangle inside a circle that turns back on itself.
void replay(Mask& m) {
  const Vec2 c{48, 48};
  m.stroke(arc(c, 34, 34, -60, 250), kLine - 1);
  const Vec2 tip = onEllipse(c, 34, 34, -60);
  // The head's corners are fixed offsets from the arc's start: changing the -60 moves the head but
  // does not turn it.
  m.fill({{tip.x - 12, tip.y - 8}, {tip.x + 10, tip.y - 10}, {tip.x + 2, tip.y + 12}});
  m.fill({{40, 34}, {62, 48}, {40, 62}});
}

// A strip of film: a frame with sprocket holes down both sides.
void film(Mask& m) {
  m.stroke({{22, 14}, {74, 14}, {74, 82}, {22, 82}, {22, 14}}, kLine - 1);
  m.stroke({{36, 34}, {60, 34}, {60, 62}, {36, 62}, {36, 34}}, kLine - 2);
  for (double y : {24.0, 42.0, 60.0, 76.0}) {
    // The holes are drawn as white squares in the dark strip between the two frames. They touch
    // the outer frame and stay 2.5 pixels clear of the inner one.
    m.fill({{25, y - 3}, {31, y - 3}, {31, y + 3}, {25, y + 3}});
    m.fill({{65, y - 3}, {71, y - 3}, {71, y + 3}, {65, y + 3}});
  }
}

void speaker(Mask& m) { m.fill({{14, 38}, {30, 38}, {50, 20}, {50, 76}, {30, 58}, {14, 58}}); }

void sound(Mask& m) {
  speaker(m);
  m.stroke(arc({50, 48}, 14, 16, -50, 50), kLine - 2);
  m.stroke(arc({50, 48}, 28, 30, -50, 50), kLine - 2);
}

void soundOff(Mask& m) {
  speaker(m);
  // The cross takes the place of the waves, right of the cone's edge at x = 50, so nothing has to
  // be cut.
  m.stroke({{62, 36}, {84, 60}}, kLine - 1);
  m.stroke({{84, 36}, {62, 60}}, kLine - 1);
}

// A gear: a ring with eight square teeth and a hole in the middle.
void gear(Mask& m) {
  const Vec2 c{48, 48};
  Polyline outline;
  constexpr int kTeeth = 8;
  for (int i = 0; i < kTeeth * 4; ++i) {
    // Each tooth: two corners out at the rim, two in at the root.
    const double angle = (i + 0.5) * 360.0 / (kTeeth * 4) * 3.14159265358979 / 180.0;
    // The 32 corners lie 11.25 degrees apart. Corners 0 and 1 are at radius 38 and 2 and 3 at 28,
    // so a tooth repeats every 45 degrees.
    const double r = (i % 4 == 0 || i % 4 == 1) ? 38.0 : 28.0;
    outline.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
  }
  outline.push_back(outline.front());
  m.fill(outline);
  Mask hole(m.width(), m.height());
  hole.dot(c, 12);
  m.subtract(hole);
}

struct Entry {
  const char* name;
  Draw draw;
};

// The name becomes the end of the picture's name and need not match the function: "settings" is
// drawn by gear. The table's order is the order of the result.
constexpr Entry kIcons[] = {
    {"pen", pen},           {"eraser", eraser},       {"eye", eye},       {"eye_off", eyeOff},
    {"picture", picture},   {"picture_off", pictureOff}, {"save", save},   {"load", load},
    {"palette", palette},   {"restart", restart},     {"back", back},     {"share", share},
    {"star", starIcon},     {"key", key},             {"close", closeIcon}, {"check", check},
    {"lock", lock},         {"gallery", gallery},     {"video", video},   {"brush_small", brushSmall},
    {"brush_large", brushLarge}, {"zoom", zoom},     {"zoom_in", zoomIn}, {"zoom_out", zoomOut},
    {"arrow_up", arrowUp},       {"arrow_down", arrowDown}, {"arrow_left", arrowLeft}, {"arrow_right", arrowRight},
    {"fit", fit},                {"undo", undo},    {"redo", redo},     {"export", exportIcon},
    {"replay", replay},          {"film", film},          {"sound", sound},  {"sound_off", soundOff},
    {"settings", gear},
};

}  // namespace

std::vector<Picture> icons() {
  std::vector<Picture> out;
  for (const Entry& e : kIcons) {
    // Every icon needs its own blank mask, since the drawing functions add to what they are given.
    Mask m(kIconSize, kIconSize);
    e.draw(m);
    Image img(kIconSize, kIconSize);
    img.paint(m, Colour{1, 1, 1, 1});
    out.push_back({std::string("ui/icon_") + e.name, std::move(img)});
  }
  return out;
}

}  // namespace content
