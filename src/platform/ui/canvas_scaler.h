// CanvasScaler: the rule that scales a canvas's layout to the real screen.
//
// On the object of a root Canvas. ConstantPixelSize uses scaleFactor as it
// stands. ScaleWithScreenSize compares the screen with referenceResolution
// and blends, in log2 space, between matching the width (match 0) and the
// height (match 1): factor = 2 ^ lerp(log2(w / refW), log2(h / refH), match).
// The canvas's rectangle is then the screen size divided by the factor.
#pragma once

#include <glm/glm.hpp>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/enum_values.h"

namespace pel {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
template <>
struct EnumValues<ScaleMode> {
  static constexpr ScaleMode all[] = {ScaleMode::ConstantPixelSize, ScaleMode::ScaleWithScreenSize};
};

class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  glm::vec2 referenceResolution{800.0f, 600.0f};
  float matchWidthOrHeight = 0.0f;

  static void describe(TypeBuilder<CanvasScaler>& t);

  // Canvas units to screen pixels for a screen of this size (1 for a
  // degenerate screen or reference).
  float factorFor(glm::vec2 screenSize) const;
};

}  // namespace pel
