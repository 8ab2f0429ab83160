/*
 * Renders the mixer's output into a buffer once per engine frame and measures the loudness of that
 * buffer. The registered pass captures this device, and detach() calls back into the engine, so
 * the engine must still exist when the device is detached or destroyed.
 */
#include "platform/audio/null_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/mixer.h"
#include "platform/runtime/engine.h"

namespace pel {

NullAudioDevice::~NullAudioDevice() { detach(); }

void NullAudioDevice::attach(Engine& engine) {
  detach();
  engine_ = &engine;
  passId_ = engine.addRenderPass(render_pass::kAudio, [this] { pull(engine_->deltaTime()); });
}

void NullAudioDevice::detach() {
  if (engine_ && passId_ >= 0) engine_->removeRenderPass(passId_);
  engine_ = nullptr;
  passId_ = -1;
}

void NullAudioDevice::pull(double seconds) {
  // A frame of 1/60 s owes 800 samples at 48000 a second; a stall of 1 s is cut to 12000.
  owed_ = std::min(owed_ + seconds * Mixer::kSampleRate, kLongestPullSeconds * Mixer::kSampleRate);
  const double whole = std::floor(owed_);
  owed_ -= whole;
  lastFrame_.assign(static_cast<std::size_t>(whole), 0.0f);
  mixer().render(lastFrame_);
}

float NullAudioDevice::lastFrameLevel() const {
  if (lastFrame_.empty()) return 0.0f;
  double sum = 0.0;
  for (float s : lastFrame_) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(lastFrame_.size())));
}

}  // namespace pel
