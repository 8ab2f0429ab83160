// The input tracker as the card drives it: touches and the mouse through the
// input facade, the events it raises (recorded beside the card's own
// handlers), strokes per slot, and the UI block.
#include "engine/scratch_card_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_fixture.h"

namespace engine_test {
namespace {
using pel::Touch;
using pel::TouchPhase;

std::string text(glm::vec2 p) {
  return std::to_string(static_cast<int>(std::lround(p.x))) + "," + std::to_string(static_cast<int>(std::lround(p.y)));
}

class ScratchInputTest : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    open();
    record();
  }
  // Records the tracker's events; the card maps screen pixels 1:1 to surface pixels.
  void record() {
    events_.clear();
    card_->cardInput->OnScratchHole.add([this](glm::vec2 p) { events_.push_back("hole " + text(p)); });
    card_->cardInput->OnScratchLine.add(
        [this](glm::vec2 a, glm::vec2 b) { events_.push_back("line " + text(a) + ">" + text(b)); });
  }
  std::vector<std::string> take() { return std::exchange(events_, {}); }

  std::vector<std::string> events_;
};

// Samples P1..P6 of one stroke, one per frame.
const glm::vec2 kSamples[] = {{10, 10}, {20, 12}, {30, 14}, {40, 16}, {50, 18}, {60, 20}};
const std::vector<std::string> kTable = {"hole 10,10",       "line 10,10>20,12", "line 30,14>10,10",
                                         "line 30,14>40,16", "line 50,18>30,14", "line 50,18>60,20"};

TEST_F(ScratchInputTest, MouseStrokeFollowsTheSixFrameTable) {
  for (int i = 0; i < 6; ++i) {
    frame(mouse(kSamples[i], true));
    EXPECT_EQ(take(), std::vector<std::string>{kTable[i]}) << "frame " << i + 1;
  }
  frame(mouse(kSamples[5], false));
  EXPECT_TRUE(take().empty()) << "releasing the button ends the stroke";
  EXPECT_FALSE(card_->IsScratching());
}

TEST_F(ScratchInputTest, TouchStrokeFollowsTheSixFrameTable) {
  pel::input().setTouchSupported(true);
  frame(touches({{3, TouchPhase::Began, {1, 1}}}));
  EXPECT_TRUE(take().empty()) << "a touch is not sampled in the frame it begins";
  for (int i = 0; i < 6; ++i) {
    frame(touches({{3, TouchPhase::Moved, kSamples[i]}}));
    EXPECT_EQ(take(), std::vector<std::string>{kTable[i]}) << "frame " << i + 1;
  }
  EXPECT_TRUE(card_->cardInput->isScratching[4]) << "finger 3 is slot 4";
  frame(touches({{3, TouchPhase::Ended, kSamples[5]}}));
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(card_->IsScratching());
}

TEST_F(ScratchInputTest, AClickWithoutMovementStampsAHoleEveryHeldFrame) {
  frame(mouse({64, 64}, true));
  frame(mouse({64, 64}, true));
  frame(mouse({64, 64}, true));
  EXPECT_EQ(take(), (std::vector<std::string>{"hole 64,64", "hole 64,64", "hole 64,64"}));
  frame(mouse({64, 64}, false));
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(maskAt(64, 64), 255);
}

TEST_F(ScratchInputTest, ATouchThatBeginsAndEndsWithoutMovingEmitsNothing) {
  pel::input().setTouchSupported(true);
  frame(touches({{0, TouchPhase::Began, {64, 64}}}));
  frame(touches({{0, TouchPhase::Ended, {64, 64}}}));
  frame();
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(card_->IsScratching());
  for (int v : maskValues()) ASSERT_EQ(v, 0);
}

TEST_F(ScratchInputTest, ATouchThatBeginsAgainEndsItsStrokeAndStartsANewOne) {
  pel::input().setTouchSupported(true);
  frame(touches({{0, TouchPhase::Began, {10, 10}}}));
  frame(touches({{0, TouchPhase::Moved, {10, 10}}}));
  frame(touches({{0, TouchPhase::Moved, {20, 10}}}));
  frame(touches({{0, TouchPhase::Moved, {30, 10}}}));
  EXPECT_EQ(take(), (std::vector<std::string>{"hole 10,10", "line 10,10>20,10", "line 30,10>10,10"}));
  // An odd number of samples so far: the next one would go to the end.
  frame(touches({{0, TouchPhase::Began, {30, 10}}}));
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(card_->IsScratching());
  frame(touches({{0, TouchPhase::Moved, {40, 10}}}));
  frame(touches({{0, TouchPhase::Moved, {50, 10}}}));
  EXPECT_EQ(take(), (std::vector<std::string>{"hole 40,10", "line 40,10>50,10"})) << "nothing joins the old stroke";
}

TEST_F(ScratchInputTest, OverUiNothingIsSampledButStrokesStillEnd) {
  pel::input().setTouchSupported(true);
  // Finger 0 is over a UI element; the test asks about the first touch only.
  pel::input().setUiHitTest([](int pointer) { return pointer == 0; });
  frame(touches({{1, TouchPhase::Began, {10, 10}}}));
  frame(touches({{1, TouchPhase::Moved, {20, 10}}}));
  frame(touches({{1, TouchPhase::Moved, {30, 10}}}));
  EXPECT_EQ(take(), (std::vector<std::string>{"hole 20,10", "line 20,10>30,10"}));

  // Finger 0 lands on the UI as the first touch: finger 1 is no longer
  // sampled, its stroke repeats its last line.
  frame(touches({{0, TouchPhase::Began, {100, 100}}, {1, TouchPhase::Moved, {40, 10}}}));
  EXPECT_EQ(take(), std::vector<std::string>{"line 20,10>30,10"});
  // Finger 1 lifts while the frame is blocked: its stroke ends all the same.
  frame(touches({{0, TouchPhase::Stationary, {100, 100}}, {1, TouchPhase::Ended, {40, 10}}}));
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(card_->IsScratching());
  // A finger over the UI never starts a stroke.
  frame(touches({{0, TouchPhase::Moved, {90, 100}}}));
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(card_->IsScratching());
}

TEST_F(ScratchInputTest, MouseOverUiIsNotSampledButItsReleaseEndsTheStroke) {
  bool overUi = false;
  pel::input().setUiHitTest([&overUi](int pointer) { return pointer == -1 && overUi; });
  frame(mouse({10, 10}, true));
  EXPECT_EQ(take(), std::vector<std::string>{"hole 10,10"});
  overUi = true;
  frame(mouse({20, 10}, true));
  EXPECT_EQ(take(), std::vector<std::string>{"hole 10,10"}) << "the stroke repeats without a new sample";
  frame(mouse({20, 10}, false));
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(card_->IsScratching());
}

TEST_F(ScratchInputTest, FingersEmitInSlotOrderAndAStillFingerStampsTheLastMappedPoint) {
  pel::input().setTouchSupported(true);
  frame(touches({{2, TouchPhase::Began, {50, 50}}, {0, TouchPhase::Began, {10, 10}}}));
  // Finger 2 is listed first and sampled first; finger 0 is sampled last.
  frame(touches({{2, TouchPhase::Moved, {50, 50}}, {0, TouchPhase::Moved, {10, 10}}}));
  EXPECT_EQ(take(), (std::vector<std::string>{"hole 10,10", "hole 10,10"}))
      << "both holes go to the most recently mapped position, finger 0 (slot 1) first";
  frame(touches({{2, TouchPhase::Moved, {60, 50}}, {0, TouchPhase::Moved, {20, 10}}}));
  EXPECT_EQ(take(), (std::vector<std::string>{"line 10,10>20,10", "line 50,50>60,50"}));
}

TEST_F(ScratchInputTest, FingerIdsWithoutASlotAreIgnored) {
  pel::input().setTouchSupported(true);
  frame(touches({{9, TouchPhase::Began, {30, 30}}, {8, TouchPhase::Began, {10, 10}}, {40, TouchPhase::Began, {5, 5}}}));
  frame(touches({{9, TouchPhase::Moved, {31, 30}}, {8, TouchPhase::Moved, {10, 10}}, {40, TouchPhase::Moved, {6, 5}}}));
  EXPECT_EQ(take(), std::vector<std::string>{"hole 10,10"}) << "finger 8 is the last slot; 9 and 40 have none";
  EXPECT_TRUE(card_->cardInput->isScratching[9]);
  frame(touches({{9, TouchPhase::Ended, {31, 30}}, {8, TouchPhase::Ended, {10, 10}}, {40, TouchPhase::Ended, {6, 5}}}));
  EXPECT_FALSE(card_->IsScratching());
}

TEST_F(ScratchInputTest, WithInputDisabledStrokesKeepTheirStateAndRepeat) {
  frame(mouse({10, 10}, true));
  frame(mouse({20, 10}, true));
  EXPECT_EQ(take(), (std::vector<std::string>{"hole 10,10", "line 10,10>20,10"}));
  card_->InputEnabled = false;
  frame(mouse({30, 10}, true));
  frame(mouse({40, 10}, true));
  EXPECT_EQ(take(), (std::vector<std::string>{"line 10,10>20,10", "line 10,10>20,10"})) << "nothing is polled";
  card_->InputEnabled = true;
  frame(mouse({40, 10}, true));
  EXPECT_EQ(take(), std::vector<std::string>{"line 40,10>10,10"}) << "the stroke goes on with its next sample";
  frame(mouse({40, 10}, false));
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(card_->IsScratching());
}

}  // namespace
}  // namespace engine_test
