// The null audio device pulls a frame's share of samples, and never more
// than a device's buffer, however long the frame's step.
#include "platform/audio/null_audio.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/mixer.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"

namespace pel {
namespace {

class NullAudioTest : public ::testing::Test {
 protected:
  NullAudioTest() {
    // The engine has an open scene, with one object in it, before the speaker is attached and the
    // first frame runs.
    auto scene = std::make_unique<Scene>("t");
    scene->addRoot(std::make_unique<Object>("o"));
    engine_.openScene(std::move(scene));
    speaker_.attach(engine_);
  }
  Engine engine_;
  // Declared after the engine it is attached to, so it is destroyed before it.
  NullAudioDevice speaker_;
};

// Sixty frames of 1/60 s must add up to one second of samples, give or take one. Dropping the
// fraction on each frame could pass the 799 to 801 check and still drift by many samples over the
// sixty frames.
TEST_F(NullAudioTest, EachFramePullsItsStepOfSamplesCarryingTheFraction) {
  std::size_t total = 0;
  for (int i = 0; i < 60; ++i) {
    engine_.runFrame(1.0 / 60.0);
    EXPECT_GE(speaker_.lastFrame().size(), 799u);
    EXPECT_LE(speaker_.lastFrame().size(), 801u);
    total += speaker_.lastFrame().size();
  }
  EXPECT_NEAR(static_cast<double>(total), Mixer::kSampleRate, 1.0);
}

TEST_F(NullAudioTest, ALongStepPullsNoMoreThanABuffer) {
  // The most samples one frame may pull, cut to a whole number.
  const std::size_t buffer = static_cast<std::size_t>(NullAudioDevice::kLongestPullSeconds * Mixer::kSampleRate);
  for (double step : {1.0, 60.0, 3600.0}) {
    engine_.runFrame(step);
    EXPECT_EQ(speaker_.lastFrame().size(), buffer) << step;
    // A normal frame after the long one shows that the samples over the cap were dropped: had they
    // been carried over like a fraction, this frame would pull far more than 801.
    engine_.runFrame(1.0 / 60.0);
    EXPECT_LE(speaker_.lastFrame().size(), 801u) << "nothing owed from the long step";
  }
}

}  // namespace
}  // namespace pel
