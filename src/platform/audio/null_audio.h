// Null audio device: pulls the mixer's output once per frame without playing
// it, for headless runs and tests, which measure what the app would have
// played.
//
// attach() adds a pass to the engine's frame (after the frame's ticks, in the
// render passes at render_pass::kAudio) that renders the frame's share of
// samples (its step times the mixer's rate, the fraction carried to the next
// frame) into lastFrame(), at most kLongestPullSeconds of them: a device's
// buffer holds no more, so after a longer step (a stalled frame, a recorded
// session's long pause) the rest is skipped, as a device that ran dry skips
// it, rather than mixed. detach(), or destroying the device, removes it.
#pragma once

#include <vector>

namespace pel {

class Engine;

class NullAudioDevice {
 public:
  static constexpr double kLongestPullSeconds = 0.25;

  NullAudioDevice() = default;
  ~NullAudioDevice();
  NullAudioDevice(const NullAudioDevice&) = delete;
  NullAudioDevice& operator=(const NullAudioDevice&) = delete;

  void attach(Engine& engine);
  void detach();
  // The samples the last frame played.
  const std::vector<float>& lastFrame() const { return lastFrame_; }
  // Root mean square of lastFrame() (0 when it is empty).
  float lastFrameLevel() const;

 private:
  void pull(double seconds);

  Engine* engine_ = nullptr;
  int passId_ = -1;
  double owed_ = 0.0;
  std::vector<float> lastFrame_;
};

}  // namespace pel
