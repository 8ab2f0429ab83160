// The sheets with drawn elements: neon grid, galaxy, aurora, confetti, ocean.
#include <algorithm>
#include <cmath>

#include "colour_ramp.h"
#include "mask.h"
#include "pattern_sheets.h"
#include "random.h"

namespace content {
namespace {

constexpr double kTau = 6.28318530717958647692;

// Adds light: b is scaled by k and each channel stops at 1, so bright overlaps saturate. The
// result is opaque whatever alpha came in.
Colour add(Colour a, Colour b, double k) {
  return {std::min(1.0f, a.r + static_cast<float>(b.r * k)), std::min(1.0f, a.g + static_cast<float>(b.g * k)),
          std::min(1.0f, a.b + static_cast<float>(b.b * k)), 1};
}

// Scatters `count` stars over the image: most small and dim, a few bright
// ones with a four-pointed glint.
void stars(Image& img, int count, double brightness, uint32_t seed) {
  const int w = img.width(), h = img.height();
  // Star sizes are given for a sheet 720 wide; at 360 they are halved.
  const double s = w / 720.0;
  Random rnd(seed);
  // Separate masks let `brightness` dim the small stars while the glinting ones keep their full
  // strength.
  Mask dim(w, h), bright(w, h);
  for (int i = 0; i < count; ++i) {
    const Vec2 p{rnd.range(0, w), rnd.range(0, h)};
    const double r = rnd.unit();
    if (r < 0.93) {
      // r is below 0.93 here and also sets the size, so radii run from 0.5 to about 1.5 pixels at
      // width 720.
      dim.dot(p, (0.5 + r * 1.1) * s, static_cast<float>(0.35 + 0.65 * rnd.unit()));
    } else {
      const double size = rnd.range(7, 16) * s;
      bright.dot(p, 1.8 * s);
      bright.strokeTapered({{p.x - size, p.y}, {p.x + size, p.y}}, 0.3, 1.8 * s, 0.3, 0.9f);
      bright.strokeTapered({{p.x, p.y - size}, {p.x, p.y + size}}, 0.3, 1.8 * s, 0.3, 0.9f);
    }
  }
  img.paint(dim, Colour{1, 1, 1, 1}, static_cast<float>(brightness));
  img.paint(bright, Colour{1, 0.98f, 0.94f, 1});
}

}  // namespace

Image neonSheet(int width, int height) {
  Image img(width, height);
  const double cell = width / 9.0;
  img.shade([&](int x, int y) {
    const double X = static_cast<double>(x) / width, Y = static_cast<double>(y) / height;
    Colour c = mix(rgb(0x1a0733), rgb(0x080a2e), Y);
    // Distance in pixels to the nearest grid line in each direction.
    const double gx = std::fmod(x + 0.5 + cell / 2, cell), gy = std::fmod(y + 0.5 + cell / 2, cell);
    const double dx = std::min(gx, cell - gx), dy = std::min(gy, cell - gy);
    const double d = std::min(dx, dy);
    const double hue = 0.83 - 0.35 * Y + 0.06 * std::sin(kTau * X);
    const Colour neon = hsv(hue, 0.85, 1.0);
    const double scale = width / 720.0;
    // The squared exponent gives a narrow core and the plain one a long glow: at width 720, 9
    // pixels from a line, the core is practically zero and the halo still about 0.37.
    const double core = std::exp(-std::pow(d / (1.6 * scale), 2));
    const double halo = std::exp(-d / (9.0 * scale));
    // Glowing nodes where lines cross.
    const double node = std::exp(-(dx * dx + dy * dy) / std::pow(7.0 * scale, 2));
    c = add(c, neon, 0.55 * halo + 0.4 * node);
    // Mixing comes after the added glow so that lines end up whitish. At a crossing core and node
    // sum to 1.8, hence the cap at 1.
    c = mix(c, mix(neon, Colour{1, 1, 1, 1}, 0.55), std::min(1.0, core + node * 0.8));
    return c;
  });
  return img;
}

Image galaxySheet(int width, int height) {
  Image img(width, height);
  const ColourRamp nebula{{0.0, rgb(0x0e0b30)}, {0.3, rgb(0x26146a)}, {0.55, rgb(0x6a22a0)},
                          {0.72, rgb(0xc2378f)}, {0.86, rgb(0xff8a7a)}, {1.0, rgb(0xfff0d8)}};
  img.shade([&](int x, int y) {
    // Both axes are divided by the width, so the noise is not stretched on sheets that are not
    // square.
    const double X = static_cast<double>(x) / width, Y = static_cast<double>(y) / width;
    // A band of clouds from the upper right to the lower left.
    const double band = std::exp(-std::pow((X + 0.55 * Y - 0.95) / 0.6, 2));
    const double warp = fractalNoise(X * 2.0 + 3.1, Y * 2.0, 3, 7u);
    // The first noise shifts the coordinates of the second, which bends its blobs into swirls.
    const double n = fractalNoise(X * 3.2 + warp * 1.5, Y * 3.2 - warp, 5, 11u);
    // Far from the band t falls to 0.22, near the dark end of the ramp; at its centre n = 0.5
    // gives 0.69.
    double t = 0.22 + band * (0.25 + 1.1 * (n - 0.3));
    t = std::clamp(t, 0.0, 1.0);
    Colour c = nebula.at(t);
    // Teal clouds at the edges of the band.
    const double teal = smoothstep(0.55, 0.8, fractalNoise(X * 2.5, Y * 2.5 + 9.0, 4, 23u)) * (1 - band * 0.6);
    c = add(c, rgb(0x1fb5c9), 0.45 * teal);
    return c;
  });
  stars(img, 900, 0.9, 5u);
  return img;
}

Image auroraSheet(int width, int height) {
  Image img(width, height);
  const ColourRamp curtain{{0.0, rgb(0x4dffa0)}, {0.35, rgb(0x2ee6c8)}, {0.7, rgb(0x7a5cff)}, {1.0, rgb(0xe85cff)}};
  struct Drape {
    double base, amp, freq, phase, tall;
  };
  // Lengths are fractions of the width. On a square sheet the hem of the third drape lies below
  // the bottom edge, and only its upper glow reaches the picture.
  const Drape drapes[] = {{0.42, 0.07, 1.1, 0.3, 0.34}, {0.86, 0.09, 0.8, 2.1, 0.40}, {1.30, 0.06, 1.3, 4.0, 0.38}};
  img.shade([&](int x, int y) {
    const double X = static_cast<double>(x) / width, Y = static_cast<double>(y) / width;
    const double H = static_cast<double>(height) / width;
    Colour c = mix(rgb(0x030a1f), rgb(0x062a3a), Y / H);
    for (const Drape& d : drapes) {
      const double yc = d.base + d.amp * std::sin(kTau * (X * d.freq) + d.phase) + 0.025 * std::sin(kTau * X * 3.3 + d.phase);
      const double above = yc - Y;  // how far above the lower hem
      // Both branches give 1 at the hem, so they meet without a seam. Upwards the light fades
      // slowly, to about 0.11 at the full height `tall`; below the hem it is down to about 0.37
      // after 0.018 of the width.
      double k = 0;
      if (above >= 0)
        k = std::exp(-above / d.tall * 2.2);
      else
        k = std::exp(-std::pow(above / 0.018, 2));
      // The noise runs 38 cells across a width but only 1.2 down the same distance, which makes
      // narrow upright rays; the phase offset gives each drape its own set.
      const double rays = 0.55 + 0.45 * valueNoise(X * 38.0 + d.phase * 5, Y * 1.2, 31u);
      const Colour col = curtain.at(std::clamp(above / d.tall, 0.0, 1.0));
      // Y is not used here, so this brightness changes only along the curtain and is the same from
      // hem to top.
      const double glow = 0.45 + 0.55 * valueNoise(X * 2.6 + d.phase, d.base * 3, 37u);
      c = add(c, col, k * rays * glow * 1.05);
    }
    return c;
  });
  stars(img, 260, 0.6, 41u);
  return img;
}

Image confettiSheet(int width, int height) {
  Image img(width, height);
  img.shade([&](int x, int y) {
    const double t = static_cast<double>(y) / height;
    return mix(rgb(0xfff6ec), rgb(0xeef1ff), t);
  });
  const Colour palette[] = {rgb(0xff3b6b), rgb(0xffb800), rgb(0x2ec4b6), rgb(0x3a86ff),
                            rgb(0x8338ec), rgb(0xfb5607), rgb(0x06d6a0), rgb(0xff006e)};
  constexpr int kColours = 8;
  // There is one mask per colour, so pieces of the same colour merge. Painting them in palette
  // order puts later colours on top, whichever piece was scattered first.
  std::vector<Mask> layers(kColours, Mask(width, height));
  Random rnd(77u);
  const double s = width / 720.0;
  const int pieces = 420;
  for (int i = 0; i < pieces; ++i) {
    // Centres may fall up to 10 pixels outside, so the edges cut through some pieces instead of
    // leaving a bare margin.
    const Vec2 p{rnd.range(-10, width + 10), rnd.range(-10, height + 10)};
    Mask& m = layers[rnd.below(0, kColours)];
    const int kind = rnd.below(0, 10);
    const double angle = rnd.range(0, 180);
    if (kind < 5) {
      // These are half extents: a rectangle is at most 40 by 16 pixels at width 720.
      const double w = rnd.range(9, 20) * s, h = rnd.range(4, 8) * s;
      Polyline r{{p.x - w, p.y - h}, {p.x + w, p.y - h}, {p.x + w, p.y + h}, {p.x - w, p.y + h}};
      m.fill(rotated(r, p, angle));
    } else if (kind < 8) {
      m.dot(p, rnd.range(4, 8) * s);
    } else {
      Polyline squiggle;
      const double len = rnd.range(22, 38) * s;
      for (int k = 0; k <= 20; ++k) {
        const double t = k / 20.0;
        // The curve makes one and a half waves over its length and is laid out level first, then
        // turned about p with the other shapes' angle.
        squiggle.push_back({p.x - len / 2 + len * t, p.y + 5 * s * std::sin(t * kTau * 1.5)});
      }
      m.stroke(rotated(squiggle, p, angle), 4.5 * s);
    }
  }
  for (int i = 0; i < kColours; ++i) img.paint(layers[i], palette[i]);
  return img;
}

Image oceanSheet(int width, int height) {
  Image img(width, height);
  const ColourRamp water{{0.0, rgb(0x03295c)}, {0.5, rgb(0x0a6aa8)}, {1.0, rgb(0x14b8c8)}};
  img.shade([&](int x, int y) {
    const double X = static_cast<double>(x) / width, Y = static_cast<double>(y) / width;
    const double H = static_cast<double>(height) / width;
    // The depth term falls from 1.0 at the top to 0.1 at the bottom, so the light end of the ramp
    // is at the surface; the noise only makes the bands uneven.
    Colour c = water.at(1.0 - Y / H * 0.9 + 0.15 * (fractalNoise(X * 2, Y * 2, 3, 3u) - 0.5));
    // Caustics: bright ridges of warped noise.
    const double wx = X * 5.0 + 0.8 * fractalNoise(X * 3, Y * 3, 3, 13u);
    const double wy = Y * 5.0 + 0.8 * fractalNoise(X * 3 + 4, Y * 3, 3, 19u);
    // This peaks where the noise passes 0.5, which traces thin winding contours instead of blobs.
    const double n1 = 1 - std::fabs(2 * valueNoise(wx, wy, 53u) - 1);
    const double n2 = 1 - std::fabs(2 * valueNoise(wx * 1.9 + 2, wy * 1.9, 59u) - 1);
    // The high powers leave only the crests: 0.9 to the eighth is about 0.43, but 0.5 is about
    // 0.004. The finer second net is added more weakly.
    const double ridge = std::pow(n1, 8) + 0.6 * std::pow(n2, 10);
    c = add(c, rgb(0xc8fff6), ridge * 0.8);
    return c;
  });
  return img;
}

}  // namespace content
