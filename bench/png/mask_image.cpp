/*
 * Builds a synthetic RGBA mask by adding soft round stamps along wandering strokes into a zeroed
 * buffer. The seed is fixed, so the same size gives the same image, and adding or reordering
 * next() calls changes it.
 */
#include "mask_image.h"

#include <algorithm>
#include <cmath>

std::vector<std::uint8_t> makeMaskImage(int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
  std::uint32_t seed = 12345;
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, giving a fraction below 1.
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  // 24 strokes of 40 stamps each, a soft round brush of radius 20..50 pixels.
  for (int stroke = 0; stroke < 24; ++stroke) {
    float x = next(0, width), y = next(0, height);
    const float radius = next(20, 50);
    float angle = next(0, 6.2832f);
    for (int stamp = 0; stamp < 40; ++stamp) {
      angle += next(-0.3f, 0.3f);
      x += std::cos(angle) * radius * 0.5f;
      y += std::sin(angle) * radius * 0.5f;
      // A stamp wholly off the image leaves x0 above x1, or y0 above y1, so nothing is drawn.
      const int x0 = std::max(0, static_cast<int>(x - radius)), x1 = std::min(width - 1, static_cast<int>(x + radius));
      const int y0 = std::max(0, static_cast<int>(y - radius)), y1 = std::min(height - 1, static_cast<int>(y + radius));
      for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
          const float d = std::hypot(px - x, py - y) / radius;
          if (d >= 1.0f) continue;
          const float brush = std::min(1.0f, (1.0f - d) * 2.0f);  // flat centre, soft rim
          std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * width + px) * 4];
          // The channels stay equal, so p[0] stands for all four. At d = 0.75 a stamp adds 127:
          // overlaps give 127, 254, then 255.
          const int v = std::min(255, p[0] + static_cast<int>(brush * 255.0f));
          std::fill(p, p + 4, static_cast<std::uint8_t>(v));
        }
      }
    }
  }
  return rgba;
}
