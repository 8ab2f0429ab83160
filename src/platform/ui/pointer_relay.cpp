/*
 * Both events end in relay, which runs the bindings and then the matching callbacks; the pointer
 * data is not passed on.
 */
#include "platform/ui/pointer_relay.h"

namespace pel {

void PointerRelay::describe(TypeBuilder<PointerRelay>& t) {
  t.field("onPointerDown", &PointerRelay::downBindings).field("onPointerUp", &PointerRelay::upBindings);
}

void PointerRelay::addEntry(Event event, std::function<void()> callback) {
  entries_.push_back({event, std::move(callback)});
}

void PointerRelay::onPointerDown(const PointerEvent&) { relay(Event::PointerDown, downBindings); }
void PointerRelay::onPointerUp(const PointerEvent&) { relay(Event::PointerUp, upBindings); }

void PointerRelay::relay(Event event, const std::vector<Binding>& bindings) {
  invokeAll(bindings);
  // A copy, since a callback may call addEntry and reallocate the list; its new entry waits for
  // the next event.
  const auto entries = entries_;
  for (const Entry& e : entries)
    if (e.event == event && e.callback) e.callback();
}

}  // namespace pel
