// Mixer: the app's sound output, one looping sound at a level that the app
// sets every frame (the scratching sound).
//
// setLoop() gives the mono samples (-1..1) to loop, at kSampleRate. setLevel()
// sets the loudness (0 silent .. 1 the samples as they are); the output moves
// to a new level within kRampSamples, so changes never click, and is exactly
// zero once the level is 0 and the ramp is over. render() writes the next
// samples; a device calls it, from its own thread on desktop (the level is
// the only value shared with it and is atomic; setLoop() must come before a
// device starts). silent() tells the device, on the thread that renders,
// that the level is 0 and the ramp is over: render() writes only zeros until
// the level rises, so a device that can pause may pause. mixer() is the
// app's one mixer.
#pragma once

#include <atomic>
#include <span>
#include <vector>

namespace pel {

class Mixer {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kRampSamples = 64;

  void setLoop(std::vector<float> samples);
  bool hasLoop() const { return !loop_.empty(); }
  void setLevel(float level);
  float level() const { return target_.load(std::memory_order_relaxed); }
  void render(std::span<float> out);
  bool silent() const { return gain_ == 0.0f && level() == 0.0f; }

 private:
  std::vector<float> loop_;
  std::size_t position_ = 0;
  float gain_ = 0.0f;
  std::atomic<float> target_{0.0f};
};

Mixer& mixer();

}  // namespace pel
