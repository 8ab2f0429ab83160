// The landscape arrangement of a canvas: AspectLayout picks portrait or
// landscape by the screen's shape, WideRect holds an element's rectangle
// for landscape.
//
// AspectLayout sits on a root canvas's object beside its CanvasScaler. A
// screen wider than tall is landscape; a square or upright one portrait.
// In landscape the scaler's referenceResolution becomes wideReference (the
// layout's reference comes back in portrait), and every WideRect under the
// canvas, shown or hidden, puts its landscape rectangle into its element's
// RectTransform; in portrait the element gets back the rectangle the layout
// gave it. It decides when created, when its screen opens and on every
// frame tick in which the screen's shape changed (a rotation, a window
// resize), so the screen is rearranged before that frame is drawn.
//
// WideRect has the five values of a RectTransform (rect_transform.h) and a
// scale for the element's scene node in landscape (x and y; a whole grid of
// tiles can shrink into a shorter screen); an element without a WideRect
// keeps one rectangle in both arrangements.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {

class RectTransform;

class WideRect : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f};
  glm::vec2 anchoredPosition{0.0f};
  float scale = 1.0f;

  static void describe(TypeBuilder<WideRect>& t);

  // An element made while the screen is open (a copy of a template) takes
  // the rectangle of the screen's shape at once.
  void onCreated() override;

  // Puts the landscape rectangle (wide) or the layout's own (not wide) into
  // the element's RectTransform.
  void apply(bool wide);

 private:
  struct Values {
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    glm::vec2 scale;
  };
  static Values of(const RectTransform& r);
  static void put(const Values& v, RectTransform& r);
  std::optional<Values> portrait_;
};

class AspectLayout : public Component {
 public:
  glm::vec2 wideReference{960.0f, 540.0f};

  static void describe(TypeBuilder<AspectLayout>& t);

  void onCreated() override;
  void onScreenOpen() override;
  void onFrame() override;

  bool wide() const { return wide_.value_or(false); }
  static bool isWide(int screenWidth, int screenHeight) { return screenWidth > screenHeight; }

 private:
  void arrange(bool force);

  std::optional<bool> wide_;
  std::optional<glm::vec2> layoutReference_;
};

}  // namespace pel
