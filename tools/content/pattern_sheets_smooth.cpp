// The smooth sheets: rainbow, holographic, gold, silver, candy stripes.
#include <cmath>

#include "colour_ramp.h"
#include "pattern_sheets.h"
#include "random.h"

namespace content {
namespace {

constexpr double kTau = 6.28318530717958647692;

Colour lighten(Colour c, double amount) { return mix(c, Colour{1, 1, 1, 1}, amount); }

// Brushed metal: broad soft reflections across the sheet, fine streaks along it.
Image metalSheet(int width, int height, const ColourRamp& ramp, uint32_t seed) {
  Image img(width, height);
  img.shade([&](int x, int y) {
    const double X = static_cast<double>(x) / width, Y = static_cast<double>(y) / width;
    const double d = 0.8 * X + 0.45 * Y;
    double l = 0.52 + 0.26 * std::sin(kTau * d * 1.15 + 0.6) + 0.14 * std::sin(kTau * (X * 0.5 - Y * 0.9) * 0.9 + 2.0);
    l += 0.22 * std::exp(-std::pow((d - 0.62) / 0.07, 2)) + 0.18 * std::exp(-std::pow((d - 1.28) / 0.05, 2));
    const double streak = fractalNoise(X * 2.0, Y * 160.0, 3, seed) - 0.5;
    l += streak * 0.16;
    return ramp.at(l);
  });
  return img;
}

}  // namespace

Image rainbowSheet(int width, int height) {
  // One lap of the colour wheel, chosen by hand so no band glares or dulls.
  const ColourRamp wheel{{0.0, rgb(0xff4d6d)}, {0.125, rgb(0xff8c42)}, {0.25, rgb(0xffd23f)}, {0.375, rgb(0x7bd389)},
                         {0.5, rgb(0x3ec1d3)},  {0.625, rgb(0x4d7cff)}, {0.75, rgb(0x9b5de5)}, {0.875, rgb(0xf15bb5)},
                         {1.0, rgb(0xff4d6d)}};
  Image img(width, height);
  img.shade([&](int x, int y) {
    const double X = static_cast<double>(x) / width, Y = static_cast<double>(y) / width;
    // Diagonal bands, about two and a half laps across the sheet, gently waved.
    double s = 1.2 * (0.7 * X + 0.8 * Y);
    s += 0.05 * std::sin(kTau * (0.9 * X - 0.6 * Y) + 0.4) + 0.025 * std::sin(kTau * (2.3 * X + 1.1 * Y));
    Colour c = wheel.at(s - std::floor(s));
    // A soft satin shine running across the bands.
    const double shine = std::exp(-std::pow((0.8 * X - 0.7 * Y + 0.35) / 0.16, 2)) + 0.7 * std::exp(-std::pow((0.8 * X - 0.7 * Y - 0.45) / 0.12, 2));
    return lighten(c, 0.28 * shine);
  });
  return img;
}

Image holographicSheet(int width, int height) {
  Image img(width, height);
  img.shade([&](int x, int y) {
    const double X = static_cast<double>(x) / width, Y = static_cast<double>(y) / width;
    // Film thickness: a slope plus smooth swirls; the hue follows it through several laps.
    const double swirl = fractalNoise(X * 1.8 + 2.0, Y * 1.8, 4, 61u);
    const double t = 1.6 * (0.6 * X + 0.45 * Y) + 1.4 * swirl;
    const double sat = 0.38 + 0.22 * std::sin(kTau * (t * 0.5 + X));
    Colour c = hsv(t, sat, 1.0);
    // A silver base breathing through between the fringes.
    const double base = 0.5 + 0.5 * std::sin(kTau * t * 2.0);
    c = mix(c, Colour{0.88f, 0.89f, 0.94f, 1}, 0.25 * base);
    // Fine diffraction lines and a diagonal glint.
    const double lines = 0.5 + 0.5 * std::sin(kTau * (X * 0.7 - Y * 0.7) * 42.0);
    const double glint = std::exp(-std::pow((X + 0.6 * Y - 0.9) / 0.1, 2));
    return lighten(c, 0.07 * lines + 0.35 * glint);
  });
  return img;
}

Image goldSheet(int width, int height) {
  const ColourRamp ramp{{0.0, rgb(0x4a2c06)}, {0.3, rgb(0x8c5f14)}, {0.55, rgb(0xd4a233)},
                        {0.78, rgb(0xf3d77a)}, {0.95, rgb(0xfff4cc)}};
  return metalSheet(width, height, ramp, 17u);
}

Image silverSheet(int width, int height) {
  const ColourRamp ramp{{0.0, rgb(0x3c4048)}, {0.3, rgb(0x7c828c)}, {0.55, rgb(0xb8bec8)},
                        {0.78, rgb(0xe2e6ee)}, {0.95, rgb(0xffffff)}};
  return metalSheet(width, height, ramp, 29u);
}

Image candySheet(int width, int height) {
  const Colour stripes[] = {rgb(0xff9ec4), rgb(0xa8ecd0), rgb(0xfff0a0), rgb(0xc9b8ff), rgb(0xffc49a), rgb(0x9fd8ff)};
  Image img(width, height);
  const double stripe = 0.085;  // of the width
  img.shade([&](int x, int y) {
    const double X = static_cast<double>(x) / width, Y = static_cast<double>(y) / width;
    const double s = (X + Y) / stripe;
    const double fl = std::floor(s);
    const int i = static_cast<int>(fl) % 6;
    const double f = s - fl;
    const double edge = width * stripe / std::sqrt(2.0);  // stripe width in pixels
    // A thin white line between stripes, anti-aliased.
    const double toEdge = std::min(f, 1 - f) * edge;
    Colour c = stripes[(i + 6) % 6];
    c = mix(c, lighten(c, 0.25), smoothstep(0.2, 0.8, f));
    c = mix(Colour{1, 1, 1, 1}, c, smoothstep(1.0, 2.6, toEdge));
    const double gloss = std::exp(-std::pow((X - Y * 0.4 - 0.35) / 0.12, 2));
    return lighten(c, 0.25 * gloss);
  });
  return img;
}

}  // namespace content
