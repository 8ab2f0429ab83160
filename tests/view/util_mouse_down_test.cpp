/*
 * Drives a hold-to-repeat button with scripted touch frames on a fixed clock and counts its steps
 * by reading the camera's y, which starts at 0 and rises by 1 per step. The button's fields name
 * the camera it moves and the PointerRelay on its own node that feeds it touches. The tests pin
 * the timing: the first step comes 0.1 s after the press, more follow while the finger stays down,
 * and a release lets the running wait finish with one last step.
 */
#include "view/util_MouseDown.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "support/ui_input.h"
#include "view/view_log.h"
#include "view_fixture.h"

namespace view_test {
namespace {

constexpr double kStep = 0.01;  // the driven clock's frame step

class MouseDownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pel::screen::setSize(400, 800);
    json arrow = node("Up", {rect({0, 0}, {80, 80}), component("Image"), component("PointerRelay"),
                             component("util_MouseDown", {{"m_btnType", util_MouseDown::BtnType_UP},
                                                          {"m_CameraZoom", "/Cam"},
                                                          {"_pointerRelay", "."}})});
    world.open({zoomCamera({0, 0, -10}, 5),
                node("Canvas", {component("RectTransform"), component("Canvas")}, {arrow})});
    // Comes last because the centre is looked up in the opened scene.
    centre = pel::test::uiCenter(world.engine, "Canvas/Up");
  }
  float y() { return world.get<CameraZoom>("Cam")->transform().position().y; }
  util_MouseDown& repeat() { return *world.get<util_MouseDown>("Canvas/Up"); }
  // Frames of kStep for `seconds`, the finger held on the button.
  void hold(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame, so a quotient that falls just short
    // of 8 still gives 8 frames, not 7.
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i)
      pel::test::touchFrame(world.engine, pel::TouchPhase::Stationary, centre, 0, kStep);
  }
  // The press uses up a frame of its own and the wait counts from it, so a following hold(0.08)
  // ends 0.08 s after the press.
  void press() { pel::test::touchFrame(world.engine, pel::TouchPhase::Began, centre, 0, kStep); }
  void release() { pel::test::touchFrame(world.engine, pel::TouchPhase::Ended, centre, 0, kStep); }
  // Frames of kStep for `seconds` with no pointer down.
  void idle(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) world.frame({}, kStep);
  }

  ViewWorld world;
  glm::vec2 centre{0.0f};
};

TEST_F(MouseDownTest, ATapShorterThanTheIntervalGivesOneStepAfterTheInterval) {
  press();
  hold(0.04);
  release();
  EXPECT_EQ(y(), 0.0f) << "no step at the press";
  EXPECT_FALSE(repeat().isPressDown);
  idle(0.08);
  EXPECT_EQ(y(), 1.0f);
  idle(0.5);
  EXPECT_EQ(y(), 1.0f);
  EXPECT_FALSE(repeat().PressTask.running());
}

TEST_F(MouseDownTest, HoldingForAThirdOfASecondGivesFourSteps) {
  press();
  EXPECT_TRUE(repeat().isPressDown);
  hold(0.08);
  EXPECT_EQ(y(), 0.0f) << "the first step comes after 0.1 s";
  hold(0.04);
  EXPECT_EQ(y(), 1.0f);
  // Twelve frames have passed since the press; 22 more reach 0.34 s, beyond the steps at 0.1, 0.2
  // and 0.3 s.
  hold(0.22);
  release();  // 0.35 s after the press
  EXPECT_EQ(y(), 3.0f);
  idle(1.0);
  EXPECT_EQ(y(), 4.0f) << "one more step ends the wait that was running";
}

TEST_F(MouseDownTest, ASecondPressRestartsTheWait) {
  press();
  hold(0.04);
  release();
  idle(0.02);
  press();  // 0.08 s after the first press
  // Runs from 0.08 to 0.13 s after the first press, so a step still due from that press at 0.1 s
  // would show up here.
  hold(0.05);
  EXPECT_EQ(y(), 0.0f) << "the first press's step was dropped";
  release();
  idle(0.02);
  EXPECT_EQ(y(), 0.0f);
  idle(0.04);
  EXPECT_EQ(y(), 1.0f) << "0.1 s after the second press";
  idle(0.5);
  EXPECT_EQ(y(), 1.0f);
}

// Frame rates whose frames fall on the tenths of a second, and 60 Hz, whose
// sixth frame does: each step lands on the frame at 0.1, 0.2, 0.3 and 0.4 s
// after the press, none a frame late.
TEST_F(MouseDownTest, StepsLandOnTheFrameAtEachTenthOfASecond) {
  for (const double dt : {0.1, 0.05, 0.025, 0.02, 1.0 / 60.0}) {
    SCOPED_TRACE(dt);
    world.get<CameraZoom>("Cam")->transform().setPosition({0.0f, 0.0f, -10.0f});
    const int tenth = static_cast<int>(0.1 / dt + 0.5);
    pel::test::touchFrame(world.engine, pel::TouchPhase::Began, centre, 0, dt);
    std::vector<int> stepFrames;
    // The press is frame 0. At dt = 0.05 a tenth is 2 frames: steps fall on frames 2, 4, 6 and 8
    // and the release on 7, while the fourth wait runs. The two extra frames would reveal a
    // surplus step.
    for (int n = 1; n <= 4 * tenth + 2; ++n) {
      const float before = y();
      if (n <= 3 * tenth)
        pel::test::touchFrame(world.engine, pel::TouchPhase::Stationary, centre, 0, dt);
      else if (n == 3 * tenth + 1)
        pel::test::touchFrame(world.engine, pel::TouchPhase::Ended, centre, 0, dt);
      else
        world.frame({}, dt);
      if (y() != before) stepFrames.push_back(n);
    }
    EXPECT_EQ(stepFrames, (std::vector<int>{tenth, 2 * tenth, 3 * tenth, 4 * tenth}));
  }
}

TEST_F(MouseDownTest, ReleasingOffTheButtonStillEndsTheRepeat) {
  press();
  pel::test::touchFrame(world.engine, pel::TouchPhase::Moved, centre + glm::vec2(150, 0), 0, kStep);
  pel::test::touchFrame(world.engine, pel::TouchPhase::Ended, centre + glm::vec2(150, 0), 0, kStep);
  // A repeat that missed the release would go on stepping through this second instead of stopping
  // at one.
  idle(1.0);
  EXPECT_EQ(y(), 1.0f);
}

TEST_F(MouseDownTest, DirectCallsFollowTheSameRule) {
  repeat().PointerDown();
  repeat().PointerUp();
  idle(0.2);
  EXPECT_EQ(y(), 1.0f);
}

TEST(MouseDownSetUp, WithoutARelayItSaysSo) {
  ViewWorld world;
  // Must exist before the scene opens, since the error is logged while it does.
  pel::LogCapture log;
  world.open({node("Up", {component("util_MouseDown")})});
  EXPECT_TRUE(log.hasError(pel::view_log::kMouseDownWithoutRelay));
}

}  // namespace
}  // namespace view_test
