// RGBA pictures in floating point with straight (not premultiplied) alpha,
// each channel 0..1. Masks are painted on with the source-over rule; a
// picture is turned into 8-bit RGBA rows for the PNG writer by rounding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mask.h"

namespace content {

struct Colour {
  float r = 0, g = 0, b = 0, a = 1;
};

// Linear blend between two colours (alpha included).
Colour mix(Colour a, Colour b, double t);
// Hue in turns (0..1, wraps), saturation and value 0..1.
Colour hsv(double hue, double saturation, double value);
// Colour from 0xRRGGBB.
Colour rgb(uint32_t hex, float alpha = 1.0f);

class Image {
 public:
  Image(int width, int height, Colour fill = {0, 0, 0, 0});

  int width() const { return width_; }
  int height() const { return height_; }
  Colour& at(int x, int y) { return data_[static_cast<std::size_t>(y) * width_ + x]; }
  const Colour& at(int x, int y) const { return data_[static_cast<std::size_t>(y) * width_ + x]; }

  // Paints `colour` where the mask covers, coverage × colour.a × opacity.
  void paint(const Mask& mask, Colour colour, float opacity = 1.0f);
  // Paints with a colour that depends on the pixel: shader(x, y) -> Colour.
  template <class Shader>
  void paintWith(const Mask& mask, Shader shader, float opacity = 1.0f) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const float cov = mask.at(x, y) * opacity;
        if (cov > 0) blend(at(x, y), shader(x, y), cov);
      }
  }
  // Sets every pixel to shader(x, y).
  template <class Shader>
  void shade(Shader shader) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) at(x, y) = shader(x, y);
  }

  // Area-averaged copy of the given size (weights by alpha, so transparent
  // pixels lend no colour to their neighbours).
  Image downscaled(int width, int height) const;
  // Rows top to bottom, 4 bytes per pixel.
  std::vector<uint8_t> rgba8() const;

  // Source-over of `src` with coverage `cov` onto `dst`.
  static void blend(Colour& dst, Colour src, float cov);

 private:
  int width_;
  int height_;
  std::vector<Colour> data_;
};

}  // namespace content
