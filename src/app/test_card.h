// app_TestCard: the shell's test screen component (content/scenes/app_test),
// a picture that shows the shell works without any other layer's drawing.
//
// Every frame it fills the screen with its background colour, draws
// horizontal bands of m_band colour (one eighth of the height each, every
// other eighth) and a square of m_markerSize pixels, centred on the last
// press, in m_marker colour. A press (left mouse button or a touch that
// begins) moves the marker there and swaps the background for m_alternate,
// so a screenshot tells whether input arrived and where. Drawing is plain
// rectangle clears of one command list on the screen: no shader, no texture.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel::app {

class app_TestCard : public Component {
 public:
  glm::vec4 m_background{0.12f, 0.16f, 0.32f, 1.0f};
  glm::vec4 m_alternate{0.32f, 0.12f, 0.16f, 1.0f};
  glm::vec4 m_band{0.95f, 0.80f, 0.20f, 1.0f};
  glm::vec4 m_marker{0.20f, 0.90f, 0.40f, 1.0f};
  int m_markerSize = 40;

  static void describe(TypeBuilder<app_TestCard>& t);

  void onScreenOpen() override;
  void onFrame() override;
  void onDestroyed() override;

 private:
  void draw() const;

  int renderPass_ = 0;
  int presses_ = 0;
  std::optional<glm::vec2> marker_;
};

}  // namespace pel::app
