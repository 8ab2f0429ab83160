// Event: the handlers subscribed to one event of an ad object.
//
// Handlers are called in the order they were subscribed. A handler
// subscribed with an owner's Lifetime is skipped (and forgotten) once that
// owner is gone. raise() works on a copy of the list, so a handler may
// subscribe more handlers (called from the next raise on) or drop the last
// reference to the ad that raised the event.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ads/lifetime.h"

namespace pel::ads {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // A handler that lives as long as the event.
  void subscribe(Handler handler) { entries_.push_back({std::move(handler), {}, false}); }
  // A handler that is dropped once `owner` ends.
  void subscribe(const Lifetime& owner, Handler handler) {
    entries_.push_back({std::move(handler), owner.watch(), true});
  }
  // Calls every live handler.
  void raise(Args... args) {
    std::erase_if(entries_, [](const Entry& e) { return e.owned && e.owner.expired(); });
    const std::vector<Entry> entries = entries_;
    for (const Entry& e : entries)
      if (!e.owned || !e.owner.expired()) e.handler(args...);
  }
  // Number of handlers whose owners are alive.
  std::size_t handlerCount() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += (!e.owned || !e.owner.expired()) ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    Handler handler;
    std::weak_ptr<const void> owner;
    bool owned;
  };
  std::vector<Entry> entries_;
};

}  // namespace pel::ads
