// Button: a UI element that runs its bound operations when clicked.
//
// A click is a press and a release of one pointer on the same button (see
// pointer_events.h). onClick holds the layout's bindings, run in order with
// their own arguments; code adds listeners with addListener, run after the
// bindings. A button that is not interactable ignores clicks. The button's
// object (or a child) needs a graphic with raycastTarget to be hit.
//
// Pressed state: from the press of a pointer on an interactable button until
// that pointer is released (or lifted anywhere, or taken by a full-screen
// ad), the button is pressed; while the pointer is also over it (where a
// release would click it), the graphic on the button's own object is drawn
// in its pressed colour: a dark colour lighter, a brighter one (an accent, a picture's white)
// darker. Its own colour comes back at the release, unless code set another
// meanwhile.
// The button hears pointer-down and -up, so a handler of those on one of its
// ancestors no longer hears presses on it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/ui/pointer_events.h"

namespace pel {

class Graphic;

class Button : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  std::vector<Binding> onClick;
  bool interactable = true;

  static void describe(TypeBuilder<Button>& t);

  // Adds a listener; returns an id for removeListener.
  int addListener(std::function<void()> listener);
  void removeListener(int id);
  // What a click does: the bindings, then the listeners (nothing when not
  // interactable).
  void click();
  // Whether a pointer pressed on the button is still held.
  bool pressed() const { return pressedBy_.has_value(); }
  // The colour a graphic of colour `color` has while its button is pressed.
  static glm::vec4 pressedColor(const glm::vec4& color);

  void onFrame() override;
  void onDestroyed() override;
  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;
  void onPointerClick(const PointerEvent& event) override;

 private:
  struct Listener {
    int id;
    std::function<void()> call;
  };
  void release();
  // Whether a hit on `hit` is a hit on this button (not on a button inside it).
  bool pointsAtThis(const Graphic* hit) const;

  std::vector<Listener> listeners_;
  int nextListener_ = 1;
  std::optional<int> pressedBy_;  // the pointer id of the press
  glm::vec4 restColor_{1.0f};
  glm::vec4 shownColor_{1.0f};
};

}  // namespace pel
