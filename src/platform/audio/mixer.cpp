/*
 * Multiplies a looping sound by a gain that moves a small step per sample towards the level last
 * set. Gain and loop position carry over between render() calls, so a ramp may span buffers.
 */
#include "platform/audio/mixer.h"

#include <algorithm>

namespace pel {

void Mixer::setLoop(std::vector<float> samples) {
  loop_ = std::move(samples);
  // A position kept from a longer loop could lie past the end of the new one.
  position_ = 0;
}

void Mixer::setLevel(float level) { target_.store(std::clamp(level, 0.0f, 1.0f), std::memory_order_relaxed); }

void Mixer::render(std::span<float> out) {
  const float target = target_.load(std::memory_order_relaxed);
  const float step = 1.0f / kRampSamples;
  for (float& sample : out) {
    // Clamping to the target lets the gain land on it exactly; the test for 0 below relies on
    // that.
    if (gain_ < target)
      gain_ = std::min(target, gain_ + step);
    else if (gain_ > target)
      gain_ = std::max(target, gain_ - step);
    // The position stands still during silence, so the loop later resumes where it stopped.
    if (loop_.empty() || gain_ == 0.0f) {
      sample = 0.0f;
      continue;
    }
    sample = loop_[position_] * gain_;
    if (++position_ == loop_.size()) position_ = 0;
  }
}

Mixer& mixer() {
  static Mixer instance;
  return instance;
}

}  // namespace pel
