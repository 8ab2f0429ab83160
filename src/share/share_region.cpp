#include "share/share_region.h"

#include <algorithm>
#include <cmath>

namespace pel {

PixelRect shareRegion(const Rect& card, float bandBottom, int width, int height) {
  // The same margin on every side: no more than fits below the band.
  const float top = std::max(card.y, card.yMax());
  const float margin = std::clamp(std::min(kShareMargin * std::min(std::abs(card.width), std::abs(card.height)),
                                           bandBottom - top),
                                  0.0f, 1.0e8f);
  const float x0 = std::floor(std::min(card.x, card.xMax()) - margin);
  const float y0 = std::floor(std::min(card.y, card.yMax()) - margin);
  const float x1 = std::ceil(std::max(card.x, card.xMax()) + margin);
  const float y1 = std::min(std::ceil(top + margin), std::floor(bandBottom));
  // Screen sizes are far inside int range; a card far off the screen is
  // clamped before it is converted.
  const auto clampToInt = [](float v) { return static_cast<int>(std::clamp(v, -1.0e8f, 1.0e8f)); };
  const PixelRect grown{clampToInt(x0), clampToInt(y0), clampToInt(x1) - clampToInt(x0),
                        clampToInt(y1) - clampToInt(y0)};
  return grown.clipped({0, 0, width, height});
}

}  // namespace pel
