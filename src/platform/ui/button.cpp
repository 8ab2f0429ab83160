/*
 * Runs a button's bindings and listeners on a click and tints its graphic during a press.
 * Pointer-down records the pointer and two colours, the resting and the pressed one; onFrame then
 * polls the input for that pointer, swaps the colours as it leaves or returns, and ends the press
 * once it is no longer held. Before swapping back, the graphic's colour is compared with the
 * remembered ones, so a colour set by other code stays.
 */
#include "platform/ui/button.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/runtime/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/hit_test.h"

namespace pel {

void Button::describe(TypeBuilder<Button>& t) {
  t.field("onClick", &Button::onClick).field("interactable", &Button::interactable).op("click", &Button::click);
}

int Button::addListener(std::function<void()> listener) {
  // Ids come from a counter and are not reused after a removal, so an old id cannot remove a newer
  // listener.
  listeners_.push_back({nextListener_, std::move(listener)});
  return nextListener_++;
}

void Button::removeListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Button::click() {
  if (!interactable) return;
  invokeAll(onClick);
  // Iterates over a copy, since a listener may add or remove listeners: one removed during the
  // click still runs this time, one added waits for the next.
  const auto listeners = listeners_;
  for (const Listener& l : listeners) l.call();
}

glm::vec4 Button::pressedColor(const glm::vec4& color) {
  const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
  // White (luminance 1) darkens to 0.72 grey, black lightens to 0.28 grey; alpha is kept.
  const glm::vec3 rgb = luminance > 0.3f ? glm::vec3(color) * 0.72f : glm::mix(glm::vec3(color), glm::vec3(1.0f), 0.28f);
  return {rgb, color.a};
}

void Button::onPointerDown(const PointerEvent& event) {
  // A second pointer is ignored during a press; otherwise the pressed colour would be stored as
  // the resting one.
  if (!interactable || pressedBy_) return;
  pressedBy_ = event.pointerId;
  if (Graphic* g = object().getComponent<Graphic>()) {
    restColor_ = g->color;
    shownColor_ = pressedColor(g->color);
    g->color = shownColor_;
  }
}

void Button::onPointerUp(const PointerEvent& event) {
  if (pressedBy_ && *pressedBy_ == event.pointerId) release();
}

void Button::onPointerClick(const PointerEvent&) { click(); }

void Button::onFrame() {
  if (!pressedBy_) return;
  // A release the button did not hear (its screen object was hidden, or a
  // full-screen ad took the pointer) still ends the press.
  const Input& in = input();
  bool held = false;
  glm::vec2 at{0.0f};
  // A negative id is followed as the mouse's button 0, any other as a finger; a finger missing
  // from the list counts as released.
  if (*pressedBy_ < 0) {
    held = in.mouseButton(0);
    at = in.mousePosition();
  } else {
    for (const Touch& t : in.touches())
      if (t.fingerId == *pressedBy_ && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
        held = true;
        at = t.position;
      }
  }
  if (!held) {
    release();
    return;
  }
  // Drawn pressed only while the pointer is over the button, where a
  // release would click it.
  Graphic* g = object().getComponent<Graphic>();
  if (!g) return;
  const bool over = pointsAtThis(raycastUi(at).graphic);
  if (over && g->color == restColor_)
    g->color = shownColor_;
  else if (!over && g->color == shownColor_)
    g->color = restColor_;
}

// Climbs from the hit graphic to the nearest button. The object test must come first, or this
// button's own component would end the search with false.
bool Button::pointsAtThis(const Graphic* hit) const {
  for (const Object* o = hit ? &hit->object() : nullptr; o; o = o->parent()) {
    if (o == &object()) return true;
    if (o->getComponent<Button>()) return false;
  }
  return false;
}

void Button::onDestroyed() { pressedBy_.reset(); }

void Button::release() {
  pressedBy_.reset();
  if (Graphic* g = object().getComponent<Graphic>(); g && g->color == shownColor_) g->color = restColor_;
}

}  // namespace pel
