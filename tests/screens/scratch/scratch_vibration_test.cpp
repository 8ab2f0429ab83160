// The feel of scratching on a device that vibrates: the patterns the scratch
// screen asks a recording vibrator for.
#include <gtest/gtest.h>

#include <vector>

#include "engine/erase_progress.h"
#include "platform/audio/vibrator.h"
#include "scratch_fixture.h"
#include "screens/scratch/scratch_vibration.h"
#include "panels/player_settings.h"
#include "support/ui_input.h"

namespace scratch_test {
namespace {

using Patterns = std::vector<std::vector<int>>;

class ScratchVibrationTest : public ScratchScreenTest {
 protected:
  void SetUp() override {
    ScratchScreenTest::SetUp();
    pel::vibrator().install([this](const std::vector<int>& pattern) { asked_.push_back(pattern); });
  }
  void TearDown() override {
    pel::vibrator().install(nullptr);
    ScratchScreenTest::TearDown();
  }
  // One frame of the finger at `p` in `phase`; what that frame asked for.
  Patterns touch(pel::TouchPhase phase, glm::vec2 p) {
    asked_.clear();
    pel::test::touchFrame(*engine_, phase, p);
    return asked_;
  }
  // Everything scratched away by code, and the measure that sees it.
  void revealAll() {
    card()->FillInstantly();
    object("Card")->getComponent<EraseProgress>()->UpdateProgress();
  }
  Patterns asked_;
};

TEST_F(ScratchVibrationTest, ATextureThatFollowsTheAreaSweptAndAPulseAtTheFinish) {
  open();
  const glm::vec2 start = cardPoint(0.2f, 0.5f);
  EXPECT_EQ(touch(pel::TouchPhase::Began, start), Patterns{});
  touch(pel::TouchPhase::Moved, start);  // the stroke's first hole
  const Patterns slow = touch(pel::TouchPhase::Moved, start + glm::vec2(3, 0));
  const Patterns fast = touch(pel::TouchPhase::Moved, start + glm::vec2(203, 0));
  ASSERT_EQ(slow.size(), 1u);
  ASSERT_EQ(fast.size(), 1u);
  EXPECT_GE(slow[0][0], pel::ScratchVibration::kMinTextureMs);
  EXPECT_GT(fast[0][0], slow[0][0]) << "more area, a longer pulse";
  EXPECT_EQ(fast[0][0], pel::ScratchVibration::kMaxTextureMs) << "and never longer than a part of a frame";
  EXPECT_EQ(touch(pel::TouchPhase::Stationary, start + glm::vec2(203, 0)), Patterns{}) << "a finger held still";
  EXPECT_EQ(touch(pel::TouchPhase::Ended, start + glm::vec2(203, 0)), Patterns{});

  asked_.clear();
  revealAll();
  frame();
  EXPECT_EQ(asked_, (Patterns{{pel::ScratchVibration::kFinishPulseMs}})) << "one pulse at the finish";
  asked_.clear();
  frame(5);
  EXPECT_EQ(asked_, Patterns{}) << "once";
}

TEST_F(ScratchVibrationTest, NothingWhenThePlayerTurnedItOffOrTheDeviceHasNone) {
  ASSERT_TRUE(pel::settings::setVibrationOn(false));
  open();
  const glm::vec2 start = cardPoint(0.2f, 0.5f);
  touch(pel::TouchPhase::Began, start);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(touch(pel::TouchPhase::Moved, start + glm::vec2(40.0f * i, 0)), Patterns{});
  touch(pel::TouchPhase::Ended, start + glm::vec2(160, 0));
  revealAll();
  frame();
  EXPECT_EQ(asked_, Patterns{});
  EXPECT_FALSE(allZero(mask())) << "the strokes were drawn";

  // Turned on again, but on a device without a motor: nothing asked, no fault.
  ASSERT_TRUE(pel::settings::setVibrationOn(true));
  pel::vibrator().install(nullptr);
  open();
  touch(pel::TouchPhase::Began, start);
  touch(pel::TouchPhase::Moved, start + glm::vec2(60, 0));
  EXPECT_EQ(asked_, Patterns{});
}

}  // namespace
}  // namespace scratch_test
