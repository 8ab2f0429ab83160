#include "platform/ui/button.h"

namespace pel {

void Button::describe(TypeBuilder<Button>& t) {
  t.field("onClick", &Button::onClick).field("interactable", &Button::interactable).op("click", &Button::click);
}

int Button::addListener(std::function<void()> listener) {
  listeners_.push_back({nextListener_, std::move(listener)});
  return nextListener_++;
}

void Button::removeListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Button::click() {
  if (!interactable) return;
  invokeAll(onClick);
  const auto listeners = listeners_;
  for (const Listener& l : listeners) l.call();
}

void Button::onPointerClick(const PointerEvent&) { click(); }

}  // namespace pel
