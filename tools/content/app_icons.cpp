#include "app_icons.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "patterns.h"

namespace content {
namespace {

const Colour kCover = rgb(0x16161d);
const Colour kRim = rgb(0xc9ccd6);

// The drawing in a size × size picture. `inset` is the share of each side
// left around the card; `rounded` gives the card round corners on a
// transparent ground, otherwise the cover fills the whole square.
Image drawIcon(int size, double inset, bool rounded) {
  const double s = size;
  Image icon(size, size, rounded ? Colour{0, 0, 0, 0} : kCover);
  const double x0 = s * inset, x1 = s * (1 - inset);
  const double w = x1 - x0;
  Mask card(size, size);
  if (rounded) {
    card.fill(roundedRect(x0, x0, x1, x1, w * 0.22));
    icon.paint(card, kCover);
  }
  // The sheet that the scratch shows, at the icon's size.
  const Image sheet = renderPattern(0, size, size);
  // A swoosh from the lower left to the upper right, as a finger would scratch.
  Path swoosh({x0 + w * 0.18, x0 + w * 0.70});
  swoosh.cubicTo({x0 + w * 0.35, x0 + w * 0.30}, {x0 + w * 0.55, x0 + w * 0.95}, {x0 + w * 0.82, x0 + w * 0.32});
  Mask scratch(size, size);
  scratch.stroke(swoosh, w * 0.20);
  if (rounded) scratch.intersect(card);
  icon.paintWith(scratch, [&](int x, int y) { return sheet.at(x, y); });
  // A thin silver rim keeps the card apart from dark home screens.
  if (rounded && size >= 64) {
    Mask rim(size, size);
    rim.stroke(roundedRect(x0 + 1.5, x0 + 1.5, x1 - 1.5, x1 - 1.5, w * 0.22), std::max(1.5, s / 128));
    icon.paint(rim, kRim, 0.55f);
  }
  return icon;
}

}  // namespace

std::vector<PictureJob> appIconJobs() {
  return {
      [] { return std::vector<Picture>{{"webapp/icon-192", drawIcon(192, 0.06, true)}}; },
      [] { return std::vector<Picture>{{"webapp/icon-512", drawIcon(512, 0.06, true)}}; },
      // Launchers cut a maskable icon down to the circle of 80 % at its middle.
      [] { return std::vector<Picture>{{"webapp/icon-maskable-512", drawIcon(512, 0.16, false)}}; },
      [] { return std::vector<Picture>{{"webapp/apple-touch-icon", drawIcon(180, 0.08, false)}}; },
      [] { return std::vector<Picture>{{"webapp/favicon", drawIcon(32, 0.0, true)}}; },
  };
}

}  // namespace content
