// A scratch-art line drawing in progress: two coverage layers, bold outlines
// and fine detail (hatching, ornament), drawn in picture pixels, plus helpers
// that fill a closed region with hatching, stipple or scallops clipped to it.
// compose() lays the drawing in pale silver over the dark cover; the plain
// cover is the same dark sheet without lines.
#pragma once

#include <vector>

#include "image.h"
#include "mask.h"

namespace content {

class LineArt {
 public:
  LineArt(int width, int height);

  int width() const { return bold_.width(); }
  int height() const { return bold_.height(); }
  const Mask& bold() const { return bold_; }
  const Mask& fine() const { return fine_; }

  // Outline stroke (default weight) and fine stroke (default weight).
  void outline(const Polyline& line, double width = kBold);
  void detail(const Polyline& line, double width = kFine);
  // Tapered fine or bold stroke, thin at both ends.
  void taperedDetail(const Polyline& line, double width = kFine);
  void taperedOutline(const Polyline& line, double width = kBold);
  void boldDot(Vec2 c, double r);
  void fineDot(Vec2 c, double r);
  // A solid shape in the bold layer (eyes, notes, small filled parts).
  void solid(const Polyline& polygon);
  // Removes every line inside the polygon, both layers (for overlaps).
  void erase(const Polyline& polygon);

  // Fine lines kept only where they lie inside `region`.
  void detailsInside(const Polyline& region, const std::vector<Polyline>& lines, double width = kFine);
  // Parallel fine lines at `angle` degrees, `spacing` apart, inside `region`.
  void hatch(const Polyline& region, double angleDegrees, double spacing, double width = kHatch);
  // hatch() inside the part that two regions share.
  void hatchShared(const Polyline& a, const Polyline& b, double angleDegrees, double spacing, double width = kHatch);
  // Both directions of hatch(), at angle and angle + 90.
  void crossHatch(const Polyline& region, double angleDegrees, double spacing, double width = kHatch);
  // A staggered grid of dots inside `region`.
  void stipple(const Polyline& region, double spacing, double radius);
  // Rows of half-circle arcs (fish scales, feathers, roof tiles) inside `region`.
  void scallops(const Polyline& region, double size, double width = kHatch);
  // Concentric copies of a closed outline shrunk towards `centre`.
  void echoes(const Polyline& closed, Vec2 centre, int count, double step, double width = kHatch);
  // A four-pointed sparkle.
  void sparkle(Vec2 c, double size);

  static constexpr double kBold = 7.0;
  static constexpr double kFine = 3.6;
  static constexpr double kHatch = 2.4;

 private:
  void clipped(const Polyline& region, const Mask& lines, const Polyline* also = nullptr);
  Mask hatchLines(const Polyline& region, double angleDegrees, double spacing, double width) const;

  Mask bold_;
  Mask fine_;
};

// The dark cover sheet: near-black with a faint sheen, opaque.
Image plainCover(int width, int height);
// The drawing in pale silver on the dark cover.
Image composeCover(const LineArt& art);
// The drawing with its lines coloured by `sheet` (same size), on the dark cover.
Image composeRevealed(const LineArt& art, const Image& sheet);
// The line weights the app measures the drawing's revealed share by: an
// opaque grey picture of the drawing's size whose level at a pixel is its
// line coverage (the larger of the two layers), 0 wherever `leaveOut` (the
// cover's border, a frame rather than part of the drawing) has a line.
Image lineWeights(const LineArt& art, const LineArt& leaveOut);

}  // namespace content
