// Where the test-ad service puts its ads on a screen of a given pixel size
// (origin bottom-left, y up): the banner strips and the close button of a
// full-screen ad. The drawing and the tap handling both use these rects.
#pragma once

#include <glm/vec2.hpp>

#include "platform/ads/ad_network.h"

namespace pel::ads {

struct PixelRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// A banner of `size` in density-independent pixels, centred at the top or
// bottom edge. The screen counts as a phone of at least 360 x 640 of them:
// the scale is the smaller of width / 360 and height / 640 (never below 1,
// never wider than the screen), so the banner keeps a phone banner's share
// of the screen in portrait, landscape and square windows alike instead of
// growing with the width.
PixelRect bannerRect(AdSize size, AdPosition position, int screenWidth, int screenHeight);
// The whole screen.
PixelRect screenRect(int screenWidth, int screenHeight);
// The close (or skip) button of a full-screen ad: a square in the top-right
// corner, an eighth of the shorter side (at least 48 pixels).
PixelRect closeButtonRect(int screenWidth, int screenHeight);

}  // namespace pel::ads
