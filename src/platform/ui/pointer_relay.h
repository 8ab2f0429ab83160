// PointerRelay: passes a UI element's pointer-down and pointer-up events on
// to a list of entries.
//
// Each entry names the event it listens to and what it calls. Layouts give
// bindings (fields "onPointerDown", "onPointerUp", run with their own arguments); code
// appends callbacks with addEntry. On an event, the bindings run first, then
// the entries for that event in the order they were added. "Up" reaches the
// relay that heard the "down" of the same pointer, wherever the pointer is
// released.
#pragma once

#include <functional>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/ui/pointer_events.h"

namespace pel {

class PointerRelay : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  enum class Event { PointerDown, PointerUp };
  struct Entry {
    Event event;
    std::function<void()> callback;
  };

  // Layout fields "onPointerDown" and "onPointerUp".
  std::vector<Binding> downBindings;
  std::vector<Binding> upBindings;

  static void describe(TypeBuilder<PointerRelay>& t);

  void addEntry(Event event, std::function<void()> callback);
  const std::vector<Entry>& entries() const { return entries_; }

  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;

 private:
  void relay(Event event, const std::vector<Binding>& bindings);
  std::vector<Entry> entries_;
};

}  // namespace pel
