// ClosesGap: moves an element into the room another one leaves while that
// one is hidden (a hint above a grid: once it is tapped away the grid moves
// up instead of leaving an empty band).
//
// On the element to move, which stays shown. While Gap is hidden the
// element sits Shift canvas units (WideShift on a landscape screen, see
// aspect_layout.h) from the place its layout gives it, and at that place
// while Gap is shown; it follows when created, when its screen opens and on
// every frame tick. A new place set by the layout meanwhile (the other
// arrangement after a rotation) becomes the place it moves from.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {

class ClosesGap : public Component {
 public:
  Object* Gap = nullptr;
  glm::vec2 Shift{0.0f};
  glm::vec2 WideShift{0.0f};

  static void describe(TypeBuilder<ClosesGap>& t);

  void onCreated() override { follow(); }
  void onScreenOpen() override { follow(); }
  void onFrame() override { follow(); }

 private:
  void follow();

  std::optional<glm::vec2> place_;  // where the layout puts the element
  glm::vec2 shown_{0.0f};           // where it was put last
};

}  // namespace pel
