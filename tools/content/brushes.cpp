#include "brushes.h"

#include <algorithm>
#include <cmath>

#include "colour_ramp.h"

namespace content {
namespace {

// Strength at distance r from the centre, r = 1 at the rim, averaged over a
// 4 × 4 grid inside each pixel so the rim stays round.
template <class Profile>
Image roundBrush(Profile profile) {
  Image img(kBrushSize, kBrushSize);
  const double half = kBrushSize / 2.0;
  img.shade([&](int x, int y) {
    double sum = 0;
    for (int sy = 0; sy < 4; ++sy)
      for (int sx = 0; sx < 4; ++sx) {
        const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
        const double r = std::hypot(px - half, py - half) / half;
        sum += r >= 1 ? 0 : profile(r);
      }
    const float v = static_cast<float>(sum / 16);
    return Colour{1, 1, 1, v};
  });
  return img;
}

}  // namespace

std::vector<PictureJob> brushJobs() {
  return {[] {
    std::vector<Picture> out;
    // Flat core to a third of the radius, then a smooth fall to 0 at the rim.
    out.push_back({"brush/soft", roundBrush([](double r) { return 1 - smoothstep(0.33, 1.0, r); })});
    out.push_back({"brush/hard", roundBrush([](double r) { return std::clamp((1 - r) * 32.0, 0.0, 1.0); })});
    return out;
  }};
}

}  // namespace content
