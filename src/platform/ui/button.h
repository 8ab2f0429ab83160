// Button: a UI element that runs its bound operations when clicked.
//
// A click is a press and a release of one pointer on the same button (see
// pointer_events.h). onClick holds the layout's bindings, run in order with
// their own arguments; code adds listeners with addListener, run after the
// bindings. A button that is not interactable ignores clicks. The button's
// object (or a child) needs a graphic with raycastTarget to be hit.
#pragma once

#include <functional>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/ui/pointer_events.h"

namespace pel {

class Button : public Component, public PointerClickHandler {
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

  void onPointerClick(const PointerEvent& event) override;

 private:
  struct Listener {
    int id;
    std::function<void()> call;
  };
  std::vector<Listener> listeners_;
  int nextListener_ = 1;
};

}  // namespace pel
