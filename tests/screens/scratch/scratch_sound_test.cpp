// The scratching sound, measured on what the null device would have played.
#include <gtest/gtest.h>

#include "platform/audio/mixer.h"
#include "platform/audio/null_audio.h"
#include "platform/render/sprite.h"
#include "platform/runtime/resources.h"
#include "platform/storage/preferences.h"
#include "scratch_fixture.h"
#include "screens/scratch/scratch_sound.h"
#include "support/ui_input.h"

namespace scratch_test {
namespace {

class ScratchSoundTest : public ScratchScreenTest {
 protected:
  void SetUp() override {
    ScratchScreenTest::SetUp();
    speaker_.attach(*engine_);
  }
  void TearDown() override {
    speaker_.detach();
    ScratchScreenTest::TearDown();
  }
  // One frame of the finger at `p` in `phase`; the level the frame played.
  float touchLevel(pel::TouchPhase phase, glm::vec2 p) {
    pel::test::touchFrame(*engine_, phase, p);
    return speaker_.lastFrameLevel();
  }
  float idleLevel() {
    frame();
    return speaker_.lastFrameLevel();
  }
  pel::NullAudioDevice speaker_;
};

TEST_F(ScratchSoundTest, SilentWithoutChangeLouderWithMoreAreaCleared) {
  open();
  EXPECT_TRUE(pel::mixer().hasLoop());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(idleLevel(), 0.0f);
  EXPECT_TRUE(pel::mixer().silent()) << "a device may pause while nothing plays";

  const glm::vec2 start = cardPoint(0.2f, 0.5f);
  EXPECT_EQ(touchLevel(pel::TouchPhase::Began, start), 0.0f);
  touchLevel(pel::TouchPhase::Moved, start);  // the stroke's first hole
  const float slow = touchLevel(pel::TouchPhase::Moved, start + glm::vec2(6, 0));
  const float fast = touchLevel(pel::TouchPhase::Moved, start + glm::vec2(66, 0));
  EXPECT_GT(slow, 0.0f);
  EXPECT_GT(fast, slow);
  EXPECT_FALSE(pel::mixer().silent());
  EXPECT_EQ(speaker_.lastFrame().size(), 800u);  // 1/60 s at 48 kHz

  // Lifting the finger: the level falls to zero within the ramp and stays.
  touchLevel(pel::TouchPhase::Ended, start + glm::vec2(66, 0));
  const std::vector<float>& fading = speaker_.lastFrame();
  for (std::size_t i = pel::Mixer::kRampSamples; i < fading.size(); ++i) ASSERT_EQ(fading[i], 0.0f) << i;
  EXPECT_TRUE(pel::mixer().silent()) << "silent once the ramp is over";
  EXPECT_EQ(idleLevel(), 0.0f);
}

TEST_F(ScratchSoundTest, MuteSilencesScratchingAndIsKeptInThePreferences) {
  open();
  tap("Canvas/RightTools/SoundButton");
  EXPECT_EQ(pel::prefs().getInt(pel::ScratchSound::kMutedKey), 1);
  pel::Preferences stored(pel::prefs().file());
  ASSERT_TRUE(stored.load());
  EXPECT_EQ(stored.getInt(pel::ScratchSound::kMutedKey), 1);
  auto* icon = object("Canvas/RightTools/SoundButton/Icon")->getComponent<pel::Image>();
  EXPECT_EQ(icon->sprite, pel::Resources::load<pel::Sprite>("ui/icon_sound_off"));

  const glm::vec2 start = cardPoint(0.2f, 0.5f);
  touchLevel(pel::TouchPhase::Began, start);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(touchLevel(pel::TouchPhase::Moved, start + glm::vec2(40.0f * i, 0)), 0.0f);
    EXPECT_TRUE(pel::mixer().silent()) << "muted: a device may pause while scratching";
  }
  touchLevel(pel::TouchPhase::Ended, start + glm::vec2(160, 0));
  EXPECT_FALSE(allZero(mask()));

  // The next opening keeps the choice; pressing again gives the sound back.
  open();
  EXPECT_EQ(icon = object("Canvas/RightTools/SoundButton/Icon")->getComponent<pel::Image>(), icon);
  EXPECT_EQ(icon->sprite, pel::Resources::load<pel::Sprite>("ui/icon_sound_off"));
  tap("Canvas/RightTools/SoundButton");
  EXPECT_EQ(pel::prefs().getInt(pel::ScratchSound::kMutedKey), 0);
  touchLevel(pel::TouchPhase::Began, start);
  touchLevel(pel::TouchPhase::Moved, start);
  EXPECT_GT(touchLevel(pel::TouchPhase::Moved, start + glm::vec2(60, 0)), 0.0f);
}

}  // namespace
}  // namespace scratch_test
