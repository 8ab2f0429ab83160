// Vibrator: the device's vibration motor, where the platform has one.
//
// play() asks for a pattern: alternating on and off times in milliseconds,
// starting with on; it replaces a pattern still playing, and an empty one
// stops the motor. The shell installs the device's backend (the browser's
// navigator.vibrate); without one, as on the desktop, available() is false
// and play() does nothing. Tests install a backend that records. vibrator()
// is the app's one vibrator.
#pragma once

#include <functional>
#include <vector>

namespace pel {

class Vibrator {
 public:
  using Backend = std::function<void(const std::vector<int>& pattern)>;

  // The device's motor; an empty backend removes it.
  void install(Backend backend) { backend_ = std::move(backend); }
  bool available() const { return static_cast<bool>(backend_); }
  void play(const std::vector<int>& pattern) const {
    if (backend_) backend_(pattern);
  }

 private:
  Backend backend_;
};

Vibrator& vibrator();

}  // namespace pel
