// Small reusable pieces of the cover drawings: clouds, waves, grass, stars,
// gulls, and the thin border every cover shares. Each either returns a shape
// in picture pixels or draws straight into a LineArt.
#pragma once

#include "geometry.h"
#include "line_art.h"

namespace content {

// Closed outline of a band along `spine` whose width runs linearly from
// startWidth to endWidth, with round ends (tails, stems, trunks, branches).
Polyline tube(const Polyline& spine, double startWidth, double endWidth);
// Closed shape from its right half: `half` runs from a point on the axis
// x = axisX around the right side back to the axis; the left half is its mirror.
Polyline symmetric(const Polyline& half, double axisX);
// The part of a closed polygon on the right of the directed line a -> b
// (the side a clockwise turn reaches, on screen); Sutherland–Hodgman.
Polyline clipHalfPlane(const Polyline& polygon, Vec2 a, Vec2 b);

// Closed leaf outline from `base` to `tip`; bulge is the half-width as a
// fraction of the length.
Polyline leaf(Vec2 base, Vec2 tip, double bulge);

// Closed cloud outline: flat bottom from x0 to x1 at `baseY`, bumps above.
Polyline cloud(double x0, double x1, double baseY, double height);
// Closed circle of radius r whose edge bulges into `bumps` round lobes
// (a tree crown, a bush); depth is the lobe height in pixels.
Polyline lobedCircle(Vec2 centre, double r, int bumps, double depth, double rotationDegrees = 0);
// Open wavy line from x0 to x1 around height y.
Polyline wave(double x0, double x1, double y, double amplitude, double wavelength, double phase = 0);

// A tuft of tapered grass blades standing on `base`.
void grassTuft(LineArt& art, Vec2 base, double height);
// A gull in flight: two shallow arcs.
void gull(LineArt& art, Vec2 centre, double span);
// A small five-pointed star outline (fine layer).
void littleStar(LineArt& art, Vec2 centre, double r);
// The thin double border with corner dots shared by all covers.
void coverBorder(LineArt& art);
// Scattered sparkles and dots outside `keepOut` and away from every line
// drawn so far; seeded.
void scatterSparkles(LineArt& art, const Polyline& keepOut, int count, unsigned seed);

}  // namespace content
