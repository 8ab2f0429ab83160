/*
 * Checks how a slider takes a value, from code, from its layout or from the pointer, and whom it
 * tells about the change. Each test opens a screen built from JSON, fetches the slider by its path
 * and then changes it, so the pointer is good only while that screen is open. Code listeners
 * record into local variables, while layout bindings record into the static Calls members. Those
 * are cleared when the fixture's UiWorld is built, which gtest does afresh for each test.
 */
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/ui/rect_transform.h"
#include "ui_fixture.h"

namespace pel::test {
namespace {

using SliderTest = UiTest;

// A root object, so tests find it as "S" without a canvas path. Fields left out of the argument
// keep the slider's own defaults.
json sliderNode(json fields) {
  return node("S", {rectAt({0, 0}, {200, 20}), component("Image"), component("Slider", std::move(fields))});
}

// Notices follow the value after clamping, not the value asked for: 7.0 becomes 1.5 and is told
// once, and asking for 7.0 again gives 1.5 again and tells nobody.
TEST_F(SliderTest, TellsOnlyRealChangesAndClampsIntoItsRange) {
  struct Case {
    const char* name;
    float set;
    float value;     // afterwards
    int notified;    // listener calls
  };
  // Range 0.2 .. 1.5, starting at 0.6.
  const Case cases[] = {
      {"its current value", 0.6f, 0.6f, 0},
      {"inside the range", 1.0f, 1.0f, 1},
      {"above the range", 7.0f, 1.5f, 1},
      {"below the range", -3.0f, 0.2f, 1},
      {"the upper end", 1.5f, 1.5f, 1},
  };
  for (const Case& c : cases) {
    // Opens a new screen for each case, so every row starts from 0.6 with no listener left from
    // the row before.
    ui.open({sliderNode({{"minValue", 0.2}, {"maxValue", 1.5}, {"value", 0.6}})});
    auto* s = ui.get<Slider>("S");
    std::vector<float> heard;
    s->addListener([&](float v) { heard.push_back(v); });
    s->setValue(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.value) << c.name;
    ASSERT_EQ(static_cast<int>(heard.size()), c.notified) << c.name;
    // Rows that expect no notice leave the list empty, so there is no first entry to read.
    if (c.notified) {
      EXPECT_FLOAT_EQ(heard[0], c.value) << c.name;
    }
    // Clamped to the same end again: no second notice.
    s->setValue(c.set);
    EXPECT_EQ(static_cast<int>(heard.size()), c.notified) << c.name;
  }
}

TEST_F(SliderTest, ALayoutValueOutsideTheRangeIsClampedSilentlyWhenCreated) {
  // The Calls object and the binding are there so that a notice would be recorded. Without them
  // the empty list below would prove nothing.
  ui.open({callsObject(),
           sliderNode({{"minValue", 0}, {"maxValue", 10}, {"value", 25},
                       {"onValueChanged", {{{"target", "/Calls"}, {"op", "takeFloat"}}}}})});
  EXPECT_FLOAT_EQ(ui.get<Slider>("S")->value(), 10.0f);
  EXPECT_TRUE(Calls::floats.empty());
}

// The count reaches two: 6.6 rounds to 7, and the range 0 to 5 then pulls 7 down to 5, which is
// told like any other change.
TEST_F(SliderTest, WholeNumbersRoundAndANewRangeClampsTheValue) {
  ui.open({sliderNode({{"minValue", 0}, {"maxValue", 10}, {"wholeNumbers", true}, {"value", 4}})});
  auto* s = ui.get<Slider>("S");
  int heard = 0;
  s->addListener([&](float) { ++heard; });
  s->setValue(4.4f);
  EXPECT_EQ(heard, 0) << "4.4 rounds to the value it has";
  s->setValue(6.6f);
  EXPECT_FLOAT_EQ(s->value(), 7.0f);
  s->setRange(0, 5);
  EXPECT_FLOAT_EQ(s->value(), 5.0f);
  EXPECT_EQ(heard, 2);
  s->setValueWithoutNotify(1.0f);
  EXPECT_FLOAT_EQ(s->value(), 1.0f);
  EXPECT_EQ(heard, 2);
}

// The operation's parameter decides what it receives: the slider itself, the value 12.5, or
// nothing. An "arg" in the layout replaces the value, so takeInt gets 7.
TEST_F(SliderTest, BindingsGetTheSliderTheValueOrTheirOwnArgument) {
  ui.open({callsObject(),
           sliderNode({{"minValue", 0},
                       {"maxValue", 30},
                       {"onValueChanged",
                        {{{"target", "/Calls"}, {"op", "takeSlider"}},
                         {{"target", "/Calls"}, {"op", "takeFloat"}},
                         {{"target", "/Calls"}, {"op", "takeInt"}, {"arg", 7}},
                         {{"target", "/Calls"}, {"op", "hit"}}}}})});
  auto* s = ui.get<Slider>("S");
  s->setValue(12.5f);
  ASSERT_EQ(Calls::sliders.size(), 1u);
  EXPECT_EQ(Calls::sliders[0], s);
  EXPECT_EQ(Calls::floats, std::vector<float>{12.5f});
  EXPECT_EQ(Calls::ints, std::vector<int>{7});
  EXPECT_EQ(Calls::hits, 1);
}

TEST_F(SliderTest, ABindingToAMissingOperationIsAnErrorLine) {
  ui.open({callsObject(),
           sliderNode({{"onValueChanged", {{{"target", "/Calls"}, {"op", "noSuchOp"}}}}})});
  // Capturing starts after the screen is open, so the error must come from the change of value and
  // not from loading the layout.
  LogCapture log;
  ui.get<Slider>("S")->setValue(0.5f);
  EXPECT_TRUE(log.hasError("noSuchOp"));
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueFromThePointer) {
  // A 200-unit slider centred on the 400 x 800 screen: x 100 .. 300.
  json fill = node("Fill", {component("RectTransform")});
  json slider = node("S",
                     {rectAt({0, 0}, {200, 20}), component("Image"),
                      component("Slider", {{"minValue", 0}, {"maxValue", 100}, {"fillRect", "Fill"}})},
                     {fill});
  ui.open({overlayCanvas({slider})});
  auto* s = ui.get<Slider>("Canvas/S");
  std::vector<float> heard;
  s->addListener([&](float v) { heard.push_back(v); });
  // The pointer's place along the track gives the value: (150 - 100) / 200 of the range 0 to 100
  // is 25, and x 250 gives 75.
  ui.frame(UiWorld::mouseAt({150, 400}, true));
  EXPECT_FLOAT_EQ(s->value(), 25.0f);
  // y 420 is outside the slider, which spans 390 to 410, yet the drag goes on because it began on
  // the slider.
  ui.frame(UiWorld::mouseAt({250, 420}, true));
  EXPECT_FLOAT_EQ(s->value(), 75.0f);
  EXPECT_FLOAT_EQ(ui.get<RectTransform>("Canvas/S/Fill")->anchorMax.x, 0.75f);
  // Holding still adds no notice, which the list of three values below confirms.
  ui.frame(UiWorld::mouseAt({250, 420}, true));
  ui.frame(UiWorld::mouseAt({500, 400}, true));
  EXPECT_FLOAT_EQ(s->value(), 100.0f) << "dragging past the end clamps";
  // The release happens at x 150, which would mean 25, but a frame without the button held leaves
  // the value at 100.
  ui.frame(UiWorld::mouseAt({150, 400}, false));
  EXPECT_EQ(heard, (std::vector<float>{25.0f, 75.0f, 100.0f}));
  ui.frame(UiWorld::mouseAt({120, 400}, false));
  EXPECT_FLOAT_EQ(s->value(), 100.0f) << "a pointer that is not pressed moves nothing";
}

}  // namespace
}  // namespace pel::test
