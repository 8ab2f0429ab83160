// A recorded session drives the UI to the same state and the same picture
// as the live run it was recorded from.
#include <gtest/gtest.h>

#include "platform/input/session.h"
#include "platform/ui/slider.h"
#include "support/gl_fixture.h"
#include "ui_fixture.h"

namespace pel::test {
namespace {

class UiSessionReplay : public GlTest {
 protected:
  // A slider across the lower half of the 128 x 128 screen whose red fill
  // follows its value, and a button in the upper half.
  static json layout() {
    json fill = node("Fill", {component("RectTransform"), component("Image", {{"color", {1, 0, 0, 1}}})});
    json slider = node("S",
                       {rectAt({0, -32}, {100, 20}), component("Image", {{"color", {0, 0, 1, 1}}}),
                        component("Slider", {{"minValue", 0}, {"maxValue", 1}, {"fillRect", "Fill"}})},
                       {fill});
    return {callsObject(), overlayCanvas({slider, button("B", {0, 32}, {60, 30})})};
  }
  struct Outcome {
    float value;
    int clicks;
    std::vector<glm::u8vec4> screen;
  };
  static Outcome outcome(UiWorld& ui) {
    return {ui.get<Slider>("Canvas/S")->value(), Calls::hits, readPixels(nullptr)};
  }
};

TEST_F(UiSessionReplay, ALiveRunAndItsReplayEndAtTheSameSliderClicksAndPicture) {
  Session recorded;
  Outcome live;
  {
    UiWorld ui;
    ui.open(layout());
    SessionRecorder recorder;
    recorder.start();
    input().setLiveMode(true);
    for (int i = 0; i < 30; ++i) {
      InputFrame& f = input().live();
      f.touches.clear();
      if (i < 10) f.touches.push_back({0, i == 0 ? TouchPhase::Began : i == 9 ? TouchPhase::Ended : TouchPhase::Moved,
                                       {20.0f + i * 5.3f, 32.0f}});
      f.mousePosition = {64.0f, 96.0f};
      f.mouseHeld[0] = (i >= 14 && i < 16) || (i >= 20 && i < 23);
      ui.engine.runFrame(i % 3 == 0 ? 0.016 : 0.021);
    }
    recorder.stop();
    recorded = recorder.session();
    live = outcome(ui);
  }
  ASSERT_EQ(live.clicks, 2);
  ASSERT_GT(live.value, 0.3f);

  GlTest::SetUp();  // a clean screen
  UiWorld ui;
  ui.open(layout());
  Session loaded;
  ASSERT_TRUE(parseSession(formatSession(recorded), loaded));
  replaySession(ui.engine, loaded);
  const Outcome replayed = outcome(ui);
  EXPECT_EQ(replayed.value, live.value);
  EXPECT_EQ(replayed.clicks, live.clicks);
  EXPECT_TRUE(replayed.screen == live.screen) << "the drawn UI differs";
}

}  // namespace
}  // namespace pel::test
