// The input tracker as the card drives it: touches and the mouse through the
// input facade, the events it raises (recorded beside the card's own
// handlers), strokes per slot, and the UI block.
#include "engine/scratch_card_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "card_fixture.h"

namespace engine_test {
namespace {
using pel::Touch;
using pel::TouchPhase;

// "x,y" with up to four significant digits.
std::string text(glm::vec2 p) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.4g,%.4g", p.x, p.y);
  return buffer;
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

// The stroke rule, one sample per frame. A stroke joins each sample to the
// one before it: the finger's path is the chain of its samples, and only a
// chain through all of them keeps a fast curve a curve instead of chords and
// spurs. A line is stamped from its start towards the sample, the sample
// itself excluded; after a hole or a line that got a stamp the next line
// starts at the sample, after a line shorter than the stamp spacing (one mask
// pixel: 1 surface pixel at high quality, 4 at low) the start stays, so slow
// steps add up to a line.
struct StrokeStep {
  glm::vec2 sample;
  const char* event;
};
struct StrokeCase {
  const char* name;
  Quality quality;
  std::vector<StrokeStep> steps;
};
void PrintTo(const StrokeCase& c, std::ostream* os) { *os << c.name; }

const StrokeCase kStrokes[] = {
    {"high_quality",
     Quality::High,
     {{{10, 10}, "hole 10,10"},            // first sample: a hole
      {{20, 12}, "line 10,10>20,12"},      // every later sample: a line from the line start
      {{30, 14}, "line 20,12>30,14"},      // which moved on to the previous sample
      {{30, 14}, "hole 30,14"},            // held still: a hole there
      {{30.4f, 14}, "line 30,14>30.4,14"},   // 0.4 pixel: too short for a stamp, the start stays
      {{30.8f, 14}, "line 30,14>30.8,14"},   // still from 30,14: 0.8 pixel
      {{31.6f, 14}, "line 30,14>31.6,14"},   // 1.6 pixels: one stamp, the start moves on
      {{41.6f, 24}, "line 31.6,14>41.6,24"},
      {{20, 30}, "line 41.6,24>20,30"}}},
    {"low_quality",
     Quality::Low,
     {{{10, 10}, "hole 10,10"},
      {{13, 10}, "line 10,10>13,10"},  // 3 pixels: under the 4-pixel spacing
      {{16, 10}, "line 10,10>16,10"},  // 6 pixels: one stamp
      {{20, 10}, "line 16,10>20,10"},  // 4 pixels: one stamp
      {{20, 10}, "hole 20,10"},
      {{23.9f, 10}, "line 20,10>23.9,10"},
      {{30, 10}, "line 20,10>30,10"}}},
};

class StrokeRule : public ScratchInputTest, public ::testing::WithParamInterface<StrokeCase> {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    Screen s;
    s.card = {{"RenderTargetQuality", static_cast<int>(GetParam().quality)}};
    open(s);
    record();
  }
};

TEST_P(StrokeRule, AMouseStrokeJoinsEverySampleToTheLineStart) {
  const auto& steps = GetParam().steps;
  for (size_t i = 0; i < steps.size(); ++i) {
    frame(mouse(steps[i].sample, true));
    EXPECT_EQ(take(), std::vector<std::string>{steps[i].event}) << "sample " << i + 1;
  }
  frame(mouse(steps.back().sample, false));
  EXPECT_TRUE(take().empty()) << "releasing the button ends the stroke";
  EXPECT_FALSE(card_->IsScratching());
}

TEST_P(StrokeRule, ATouchStrokeJoinsEverySampleToTheLineStart) {
  pel::input().setTouchSupported(true);
  const auto& steps = GetParam().steps;
  frame(touches({{3, TouchPhase::Began, steps.front().sample}}));
  EXPECT_TRUE(take().empty()) << "a touch is not sampled in the frame it begins";
  for (size_t i = 0; i < steps.size(); ++i) {
    frame(touches({{3, TouchPhase::Moved, steps[i].sample}}));
    EXPECT_EQ(take(), std::vector<std::string>{steps[i].event}) << "sample " << i + 1;
  }
  EXPECT_TRUE(card_->cardInput->isScratching[4]) << "finger 3 is slot 4";
  frame(touches({{3, TouchPhase::Ended, steps.back().sample}}));
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(card_->IsScratching());
}

INSTANTIATE_TEST_SUITE_P(Strokes, StrokeRule, ::testing::ValuesIn(kStrokes),
                         [](const auto& info) { return std::string(info.param.name); });

// The per-frame rule: which samples of a frame reach the stroke. A frame
// holds per pointer the positions it passed through since the previous frame
// (the press position first); a frame without samples counts as its
// position alone.
//   mouse, button went down     the stroke restarts; every sample, the press first
//   mouse, button held          every sample (none reported: the position, so
//                               a button held still adds one hole per frame)
//   mouse, button released      the moves before the release, then the stroke ends
//   touch began, no move        the stroke restarts at the begin position, drawn
//                               nothing yet (a touch that ends now draws nothing)
//   touch began and moved       hole at the begin position, then every move
//   touch moved or stationary   first the kept begin position if not drawn yet,
//                               then every sample (stationary: its position)
//   touch ended or canceled     the moves before the lift if the stroke is drawing,
//                               then the stroke ends
// Positions repeated within one frame add nothing.
struct FrameStep {
  pel::InputFrame input;
  std::vector<std::string> events;
};
struct FrameCase {
  const char* name;
  bool touch;
  std::vector<FrameStep> frames;
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

pel::PointerSamples path(std::initializer_list<glm::vec2> positions) {
  pel::PointerSamples samples;
  for (glm::vec2 p : positions) samples.add(p);
  return samples;
}
pel::InputFrame mouseFrame(bool held, glm::vec2 at, std::initializer_list<glm::vec2> samples = {}) {
  pel::InputFrame f;
  f.mouseHeld[0] = held;
  f.mousePosition = at;
  f.mouseSamples = path(samples);
  return f;
}
pel::InputFrame touchFrame(TouchPhase phase, glm::vec2 at, std::initializer_list<glm::vec2> samples = {}) {
  pel::InputFrame f;
  f.touches.push_back({5, phase, at, path(samples)});
  return f;
}

const FrameCase kFrameCases[] = {
    {"mouse_press_and_moves_in_one_frame",
     false,
     {{mouseFrame(true, {30, 10}, {{10, 10}, {20, 10}, {30, 10}}), {"hole 10,10", "line 10,10>20,10", "line 20,10>30,10"}},
      {mouseFrame(false, {30, 10}), {}}}},
    {"mouse_held_still_one_hole_per_frame",
     false,
     {{mouseFrame(true, {10, 10}, {{10, 10}}), {"hole 10,10"}},
      {mouseFrame(true, {10, 10}), {"hole 10,10"}},
      {mouseFrame(true, {10, 10}, {{10, 10}}), {"hole 10,10"}}}},
    {"mouse_several_samples_per_frame",
     false,
     {{mouseFrame(true, {10, 10}), {"hole 10,10"}},
      {mouseFrame(true, {40, 10}, {{20, 10}, {30, 10}, {40, 10}}),
       {"line 10,10>20,10", "line 20,10>30,10", "line 30,10>40,10"}},
      {mouseFrame(true, {40, 30}, {{40, 20}, {40, 30}}), {"line 40,10>40,20", "line 40,20>40,30"}}}},
    {"mouse_release_keeps_the_last_moves",
     false,
     {{mouseFrame(true, {10, 10}), {"hole 10,10"}},
      {mouseFrame(false, {30, 10}, {{20, 10}, {30, 10}}), {"line 10,10>20,10", "line 20,10>30,10"}},
      {mouseFrame(false, {30, 10}), {}}}},
    {"mouse_release_without_moves",
     false,
     {{mouseFrame(true, {10, 10}), {"hole 10,10"}}, {mouseFrame(false, {10, 10}), {}}}},
    {"touch_begin_alone_draws_at_the_first_move",
     true,
     {{touchFrame(TouchPhase::Began, {10, 10}), {}},
      {touchFrame(TouchPhase::Moved, {30, 10}, {{20, 10}, {30, 10}}),
       {"hole 10,10", "line 10,10>20,10", "line 20,10>30,10"}}}},
    {"touch_begin_and_moves_in_one_frame",
     true,
     {{touchFrame(TouchPhase::Began, {30, 10}, {{10, 10}, {20, 10}, {30, 10}}),
       {"hole 10,10", "line 10,10>20,10", "line 20,10>30,10"}},
      {touchFrame(TouchPhase::Moved, {40, 10}, {{40, 10}}), {"line 30,10>40,10"}}}},
    {"touch_held_still_one_hole_per_frame",
     true,
     {{touchFrame(TouchPhase::Began, {10, 10}), {}},
      {touchFrame(TouchPhase::Stationary, {10, 10}), {"hole 10,10"}},
      {touchFrame(TouchPhase::Stationary, {10, 10}), {"hole 10,10"}}}},
    {"touch_that_begins_and_ends_draws_nothing",
     true,
     {{touchFrame(TouchPhase::Began, {10, 10}), {}}, {touchFrame(TouchPhase::Ended, {12, 10}, {{12, 10}}), {}}}},
    {"touch_lift_keeps_the_last_moves",
     true,
     {{touchFrame(TouchPhase::Began, {10, 10}), {}},
      {touchFrame(TouchPhase::Moved, {20, 10}), {"hole 10,10", "line 10,10>20,10"}},
      {touchFrame(TouchPhase::Ended, {40, 10}, {{30, 10}, {40, 10}}), {"line 20,10>30,10", "line 30,10>40,10"}},
      {pel::InputFrame{}, {}}}},
};

class FrameRule : public ScratchInputTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameRule, EverySampleOfAFrameReachesTheStrokeInOrder) {
  pel::input().setTouchSupported(GetParam().touch);
  const auto& frames = GetParam().frames;
  for (size_t i = 0; i < frames.size(); ++i) {
    frame(frames[i].input);
    EXPECT_EQ(take(), frames[i].events) << "frame " << i + 1;
  }
  EXPECT_FALSE(card_->IsScratching() && frames.back().events.empty()) << "a stroke with nothing to draw has ended";
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameRule, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
  EXPECT_EQ(take(), (std::vector<std::string>{"hole 10,10", "line 10,10>20,10", "line 20,10>30,10"}));
  frame(touches({{0, TouchPhase::Began, {30, 10}}}));
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(card_->IsScratching());
  frame(touches({{0, TouchPhase::Moved, {40, 10}}}));
  frame(touches({{0, TouchPhase::Moved, {50, 10}}}));
  EXPECT_EQ(take(), (std::vector<std::string>{"hole 30,10", "line 30,10>40,10", "line 40,10>50,10"}))
      << "the new stroke starts where the touch began again; nothing joins the old one";
}

TEST_F(ScratchInputTest, ASlowDragScratchesAContinuousLine) {
  Screen s;
  // A 2 x 2 brush: stamps one mask pixel apart (at most two) leave no gap.
  s.brush = solidTexture(2, 2, {255, 255, 255, 255});
  open(s);
  // A quarter pixel per frame: no single step is long enough for a stamp.
  for (int i = 0; i <= 80; ++i) frame(mouse({20.5f + 0.25f * static_cast<float>(i), 64.5f}, true));
  frame(mouse({40.5f, 64.5f}, false));
  for (int x = 20; x < 40; ++x) EXPECT_EQ(maskAt(x, 64), 255) << "gap at x = " << x;
  EXPECT_EQ(maskAt(42, 64), 0);
  EXPECT_EQ(maskAt(30, 66), 0);
}

TEST_F(ScratchInputTest, AStrokeThatBeginsOnTheUiStartsWhereItLeavesIt) {
  // The UI covers the top of the screen; a press there slides down onto
  // the picture. It must not join the previous stroke.
  bool overUi = false;
  pel::input().setUiHitTest([&overUi](int) { return overUi; });
  frame(mouse({10, 10}, true));
  frame(mouse({30, 10}, true));
  frame(mouse({30, 10}, false));
  take();
  overUi = true;
  frame(mouse({100, 120}, true));
  frame(mouse({80, 100}, true));
  overUi = false;
  frame(mouse({60, 60}, true));
  frame(mouse({70, 60}, true));
  frame(mouse({70, 60}, false));
  EXPECT_EQ(take(), (std::vector<std::string>{"hole 60,60", "line 60,60>70,60"})) << "mouse";

  pel::input().setTouchSupported(true);
  frame(touches({{0, TouchPhase::Began, {10, 30}}}));
  frame(touches({{0, TouchPhase::Moved, {10, 30}}}));
  frame(touches({{0, TouchPhase::Moved, {30, 30}}}));
  take();
  // The finger's id begins again, on the UI, without its stroke having
  // ended: the begin ends that stroke all the same.
  overUi = true;
  frame(touches({{0, TouchPhase::Began, {100, 120}}}));
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(card_->IsScratching());
  frame(touches({{0, TouchPhase::Moved, {80, 100}}}));
  overUi = false;
  frame(touches({{0, TouchPhase::Moved, {60, 80}}}));
  frame(touches({{0, TouchPhase::Moved, {70, 80}}}));
  EXPECT_EQ(take(), (std::vector<std::string>{"hole 60,80", "line 60,80>70,80"})) << "touch";
}

TEST_F(ScratchInputTest, OverUiNothingIsSampledButStrokesStillEnd) {
  pel::input().setTouchSupported(true);
  // Finger 0 is over a UI element; the test asks about the first touch only.
  pel::input().setUiHitTest([](int pointer) { return pointer == 0; });
  frame(touches({{1, TouchPhase::Began, {10, 10}}}));
  frame(touches({{1, TouchPhase::Moved, {20, 10}}}));
  frame(touches({{1, TouchPhase::Moved, {30, 10}}}));
  EXPECT_EQ(take(), (std::vector<std::string>{"hole 10,10", "line 10,10>20,10", "line 20,10>30,10"}));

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

TEST_F(ScratchInputTest, FingersEmitInSlotOrderEachAtItsOwnPosition) {
  pel::input().setTouchSupported(true);
  frame(touches({{2, TouchPhase::Began, {50, 50}}, {0, TouchPhase::Began, {10, 10}}}));
  // Finger 2 is listed first and sampled first; finger 0 is sampled last.
  frame(touches({{2, TouchPhase::Moved, {50, 50}}, {0, TouchPhase::Moved, {10, 10}}}));
  EXPECT_EQ(take(), (std::vector<std::string>{"hole 10,10", "hole 50,50"}))
      << "finger 0 (slot 1) first; each hole under its own finger";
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

// Turning input off (zoom mode, a replay) ends every stroke where it was:
// nothing is raised again while it is off, a lift meanwhile is followed, and
// a finger or button still down draws nothing until it is lifted and
// pressed again.
TEST_F(ScratchInputTest, TurningInputOffEndsEveryStrokeAndWhatIsHeldDrawsOnlyAfterALift) {
  pel::input().setTouchSupported(true);
  frame(touches({{0, TouchPhase::Began, {10, 10}}}));
  frame(touches({{0, TouchPhase::Moved, {20, 10}}}));
  EXPECT_EQ(take(), (std::vector<std::string>{"hole 10,10", "line 10,10>20,10"}));

  card_->InputEnabled = false;
  frame(touches({{0, TouchPhase::Stationary, {20, 10}}, {1, TouchPhase::Began, {60, 60}}}));
  frame(touches({{0, TouchPhase::Ended, {20, 10}}, {1, TouchPhase::Ended, {60, 60}}}));
  frame(touches({}));
  EXPECT_TRUE(take().empty()) << "the stroke is not raised again while input is off";
  EXPECT_FALSE(card_->IsScratching());
  card_->InputEnabled = true;
  frame(touches({}));
  frame(touches({}));
  EXPECT_TRUE(take().empty()) << "the finger lifted meanwhile left no stroke behind";
  EXPECT_FALSE(card_->IsScratching());

  // A finger down through the off time.
  frame(touches({{2, TouchPhase::Began, {30, 30}}}));
  frame(touches({{2, TouchPhase::Moved, {40, 30}}}));
  take();
  card_->InputEnabled = false;
  frame(touches({{2, TouchPhase::Moved, {50, 30}}}));
  card_->InputEnabled = true;
  frame(touches({{2, TouchPhase::Moved, {60, 30}}}));
  frame(touches({{2, TouchPhase::Ended, {70, 30}}}));
  EXPECT_TRUE(take().empty()) << "a finger held through draws nothing until lifted";
  frame(touches({{2, TouchPhase::Began, {30, 40}}}));
  frame(touches({{2, TouchPhase::Moved, {40, 40}}}));
  EXPECT_EQ(take(), (std::vector<std::string>{"hole 30,40", "line 30,40>40,40"}));
  frame(touches({{2, TouchPhase::Ended, {40, 40}}}));
  take();

  // The mouse likewise.
  pel::input().setTouchSupported(false);
  frame(mouse({10, 50}, true));
  take();
  card_->InputEnabled = false;
  frame(mouse({20, 50}, true));
  card_->InputEnabled = true;
  frame(mouse({30, 50}, true));
  frame(mouse({30, 50}, false));
  EXPECT_TRUE(take().empty());
  frame(mouse({40, 50}, true));
  EXPECT_EQ(take(), std::vector<std::string>{"hole 40,50"});
}

}  // namespace
}  // namespace engine_test
