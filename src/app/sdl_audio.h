// The desktop sound device: SDL audio playing the mixer (platform/audio), mono
// float samples at the mixer's rate, pulled on SDL's audio thread.
//
// open() starts it; without a usable device it is one info line and the app
// plays silently (a machine without sound is no fault). Destroying it stops
// the device and SDL's audio subsystem.
#pragma once

namespace pel::app {

class SdlAudioDevice {
 public:
  SdlAudioDevice() = default;
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // True when sound plays.
  bool open();

 private:
  unsigned device_ = 0;
  bool started_ = false;
};

}  // namespace pel::app
