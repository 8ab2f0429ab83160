// Lifetime: lets an ad service call back into an object only while it lives.
//
// An object that hands itself to an ad service as a listener or subscribes
// its own handlers to an ad's events holds a Lifetime. The service keeps a
// watch of it and drops a callback whose owner has been destroyed, so a
// report that arrives after its screen was closed reaches no dead object.
// A copied Lifetime starts a life of its own.
#pragma once

#include <memory>

namespace pel::ads {

class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) {}
  Lifetime& operator=(const Lifetime&) { return *this; }

  // A watch that expires when this Lifetime ends.
  std::weak_ptr<const void> watch() const { return token_; }

 private:
  std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

// A listener pointer that reads as null once its listener has been
// destroyed. T has a listenerLifetime() accessor (the listener interfaces).
template <class T>
class ListenerRef {
 public:
  ListenerRef() = default;
  explicit ListenerRef(T* listener) : listener_(listener) {
    if (listener) alive_ = listener->listenerLifetime().watch();
  }
  // The listener, or null when none was given or it is gone.
  T* get() const { return alive_.expired() ? nullptr : listener_; }

 private:
  T* listener_ = nullptr;
  std::weak_ptr<const void> alive_;
};

}  // namespace pel::ads
