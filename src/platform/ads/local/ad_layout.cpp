/*
 * Computes the pixel rectangles of the test ads from the screen size alone, with no state kept.
 */
#include "platform/ads/local/ad_layout.h"

#include <algorithm>

namespace pel::ads {

PixelRect bannerRect(AdSize size, AdPosition position, int screenWidth, int screenHeight) {
  const float w = static_cast<float>(screenWidth);
  const float h = static_cast<float>(screenHeight);
  float scale = std::max(1.0f, std::min(w / 360.0f, h / 640.0f));
  // The width cap comes after the minimum of 1 and wins over it: on a 300 pixel wide screen a 320
  // x 50 banner gets scale 0.9375. A zero width skips the division.
  if (size.width > 0) scale = std::min(scale, w / static_cast<float>(size.width));
  const float bw = static_cast<float>(size.width) * scale;
  const float bh = static_cast<float>(size.height) * scale;
  return {(w - bw) / 2.0f, position == AdPosition::Top ? h - bh : 0.0f, bw, bh};
}

PixelRect screenRect(int screenWidth, int screenHeight) {
  return {0.0f, 0.0f, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
}

PixelRect closeButtonRect(int screenWidth, int screenHeight) {
  // At 1080 x 1920 the side is 135 and the margin 33.75.
  const float side = std::max(48.0f, static_cast<float>(std::min(screenWidth, screenHeight)) / 8.0f);
  const float margin = side / 4.0f;
  return {static_cast<float>(screenWidth) - side - margin, static_cast<float>(screenHeight) - side - margin, side,
          side};
}

}  // namespace pel::ads
