/*
 * Handles colours and floating-point pictures with straight alpha. Painting goes through blend()
 * pixel by pixel, with mask coverage scaling the source alpha, and paint() is paintWith() with a
 * constant colour. Scaling weights colour by alpha for the same reason blend() does: the colour of
 * a transparent pixel must not show. Values are rounded to bytes only in rgba8(), so repeated
 * painting does not build up 8-bit rounding errors.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

namespace content {

// t is not clamped, so a value outside 0..1 extrapolates beyond the two colours.
Colour mix(Colour a, Colour b, double t) {
  const float u = static_cast<float>(t);
  return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
}

Colour hsv(double hue, double saturation, double value) {
  double h = hue - std::floor(hue);
  h *= 6;
  // A tiny negative hue can round to exactly 1 turn, making h equal 6; the remainder brings that
  // back to sector 0. A hue of 0.5 gives sector 3 with f = 0, which is cyan at full saturation.
  const int i = static_cast<int>(h) % 6;
  const double f = h - std::floor(h);
  const double p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
  double r = 0, g = 0, b = 0;
  switch (i) {
    case 0: r = value, g = t, b = p; break;
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    default: r = value, g = p, b = q; break;
  }
  return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1};
}

Colour rgb(uint32_t hex, float alpha) {
  // 0xFF8000 gives red 1, green 128 / 255 = 0.502 and blue 0; bits above the lowest 24 are
  // ignored.
  return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, alpha};
}

Image::Image(int width, int height, Colour fill)
    : width_(width), height_(height), data_(static_cast<size_t>(width) * height, fill) {}

void Image::blend(Colour& dst, Colour src, float cov) {
  const float sa = std::clamp(src.a * cov, 0.0f, 1.0f);
  const float da = dst.a * (1 - sa);
  const float oa = sa + da;
  // With no alpha in the result the divisions below would be by zero, so the pixel becomes
  // transparent black.
  if (oa <= 0) {
    dst = {0, 0, 0, 0};
    return;
  }
  // Dividing by the resulting alpha returns to straight colour: white at half coverage over a
  // transparent pixel stays white with alpha 0.5.
  dst.r = (src.r * sa + dst.r * da) / oa;
  dst.g = (src.g * sa + dst.g * da) / oa;
  dst.b = (src.b * sa + dst.b * da) / oa;
  dst.a = oa;
}

void Image::paint(const Mask& mask, Colour colour, float opacity) {
  paintWith(mask, [&](int, int) { return colour; }, opacity);
}

Image Image::downscaled(int width, int height) const {
  Image out(width, height);
  // Source pixels per target pixel, which need not be whole. Going from 3 columns to 2 gives 1.5,
  // so the first target takes column 0 fully and half of column 1.
  const double fx = static_cast<double>(width_) / width, fy = static_cast<double>(height_) / height;
  for (int oy = 0; oy < height; ++oy) {
    const double sy0 = oy * fy, sy1 = (oy + 1) * fy;
    for (int ox = 0; ox < width; ++ox) {
      const double sx0 = ox * fx, sx1 = (ox + 1) * fx;
      double r = 0, g = 0, b = 0, a = 0, area = 0;
      for (int y = static_cast<int>(sy0); y < std::min<double>(height_, std::ceil(sy1)); ++y) {
        const double wy = std::min<double>(y + 1, sy1) - std::max<double>(y, sy0);
        for (int x = static_cast<int>(sx0); x < std::min<double>(width_, std::ceil(sx1)); ++x) {
          const double w = wy * (std::min<double>(x + 1, sx1) - std::max<double>(x, sx0));
          const Colour& c = at(x, y);
          r += c.r * c.a * w;
          g += c.g * c.a * w;
          b += c.b * c.a * w;
          a += c.a * w;
          area += w;
        }
      }
      Colour& o = out.at(ox, oy);
      o.a = static_cast<float>(a / area);
      // Colour sums are divided by the alpha sum, not the area. Where that sum is zero, the pixel
      // keeps its default black.
      if (a > 0) o = {static_cast<float>(r / a), static_cast<float>(g / a), static_cast<float>(b / a), o.a};
    }
  }
  return out;
}

std::vector<uint8_t> Image::rgba8() const {
  std::vector<uint8_t> out(data_.size() * 4);
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (size_t i = 0; i < data_.size(); ++i) {
    const Colour& c = data_[i];
    // Tested on the rounded byte, so an alpha of 0.001 also counts as transparent.
    const bool clear = byte(c.a) == 0;
    // Fully transparent pixels are stored as transparent black.
    out[i * 4 + 0] = clear ? 0 : byte(c.r);
    out[i * 4 + 1] = clear ? 0 : byte(c.g);
    out[i * 4 + 2] = clear ? 0 : byte(c.b);
    out[i * 4 + 3] = byte(c.a);
  }
  return out;
}

}  // namespace content
