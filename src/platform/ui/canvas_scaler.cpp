/*
 * Works out how many screen pixels one canvas unit covers, falling back to 1 where no positive
 * factor can be had.
 */
#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace pel {

void CanvasScaler::describe(TypeBuilder<CanvasScaler>& t) {
  t.field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .field("scaleFactor", &CanvasScaler::scaleFactor)
      .field("referenceResolution", &CanvasScaler::referenceResolution)
      .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::factorFor(glm::vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  // Keeps zero and negative sizes out of the divisions and logarithms below.
  if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
    return 1.0f;
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // An 800 x 600 reference on a 1600 x 600 screen has logs 1 and 0; match 0.5 gives 2^0.5, about
  // 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace pel
