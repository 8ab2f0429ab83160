/*
 * Checks how CanvasControl adapts a canvas to the screen's shape and reports the size in a text.
 * The tests set the global screen size, open a canvas built by fittedCanvas(), and read back the
 * scaler's match value and the label. Later size changes take effect when world.frame() runs.
 */
#include "view/canvas_control.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "platform/ui/canvas_scaler.h"
#include "view/view_log.h"
#include "view_fixture.h"

namespace view_test {
namespace {

// The layout's match value is 0.25 so that it can be told from the 1 set on wide screens. The Size
// text is always in the scene; withText only decides whether CanvasControl refers to it.
json fittedCanvas(bool withText = true, bool withScaler = true) {
  json comps = {component("RectTransform"), component("Canvas")};
  if (withScaler)
    comps.push_back(component("CanvasScaler", {{"uiScaleMode", 1},
                                               {"referenceResolution", {1080, 1920}},
                                               {"matchWidthOrHeight", 0.25}}));
  comps.push_back(component("CanvasControl", withText ? json{{"m_testText", "Size"}} : json::object()));
  return node("Canvas", comps, {node("Size", {rect({0, 0}, {400, 60}), component("Text", {{"text", "-"}})})});
}

// The boundary is width / height = 0.5625. 1080 x 1920 meets it exactly and keeps 0.25, while one
// more pixel of width gives about 0.563, which switches to 1 and adds "ipad" to the text.
TEST(CanvasControlTest, ScreensWiderThanNineBySixteenMatchTheHeight) {
  struct Case {
    int w, h;
    float match;
    const char* text;
  };
  const Case cases[] = {
      {1080, 1920, 0.25f, "1080 : 1920"},        // exactly 9:16 keeps the layout's value
      {720, 1600, 0.25f, "720 : 1600"},
      {1536, 2048, 1.0f, "1536 : 2048 ipad"},
      {1081, 1920, 1.0f, "1081 : 1920 ipad"},
      {1920, 1080, 1.0f, "1920 : 1080 ipad"},    // landscape
  };
  for (const Case& c : cases) {
    // The size is set before the scene opens because the results are read without running a frame.
    pel::screen::setSize(c.w, c.h);
    ViewWorld world;
    world.open({fittedCanvas()});
    EXPECT_FLOAT_EQ(world.get<pel::CanvasScaler>("Canvas")->matchWidthOrHeight, c.match) << c.w << " x " << c.h;
    EXPECT_EQ(world.get<pel::Text>("Canvas/Size")->text, c.text);
  }
}

TEST(CanvasControlTest, RunsWhenCreatedAndAgainWhenItsScreenOpens) {
  pel::screen::setSize(1080, 1920);
  ViewWorld world;
  json canvas = fittedCanvas();
  // The canvas starts inactive, so the first text can only come from its creation. Activating it
  // after a size change must then produce the new text and match value.
  canvas["active"] = false;
  world.open({canvas});
  EXPECT_EQ(world.get<pel::Text>("Canvas/Size")->text, "1080 : 1920") << "when created";
  pel::screen::setSize(1536, 2048);
  world.engine.scene()->find("Canvas")->setActive(true);
  world.frame();
  EXPECT_EQ(world.get<pel::Text>("Canvas/Size")->text, "1536 : 2048 ipad") << "when first shown";
  EXPECT_FLOAT_EQ(world.get<pel::CanvasScaler>("Canvas")->matchWidthOrHeight, 1.0f);
}

// One scene lives through all the steps, so returning to 0.25 shows that the layout's value was
// remembered rather than lost when 1 replaced it.
TEST(CanvasControlTest, FitsAgainOnEveryChangeOfTheScreenSize) {
  pel::screen::setSize(1080, 1920);
  ViewWorld world;
  world.open({fittedCanvas()});
  world.frame();
  struct Step {
    int w, h;
    float match;
    const char* text;
  };
  // Rotated, back, to a tablet, back: narrow screens get the layout's value back.
  for (const Step& s : {Step{1920, 1080, 1.0f, "1920 : 1080 ipad"}, Step{1080, 1920, 0.25f, "1080 : 1920"},
                        Step{768, 1024, 1.0f, "768 : 1024 ipad"}, Step{720, 1600, 0.25f, "720 : 1600"}}) {
    pel::screen::setSize(s.w, s.h);
    world.frame();
    EXPECT_FLOAT_EQ(world.get<pel::CanvasScaler>("Canvas")->matchWidthOrHeight, s.match) << s.w << " x " << s.h;
    EXPECT_EQ(world.get<pel::Text>("Canvas/Size")->text, s.text);
  }
  // An unchanged size leaves a value set since then alone.
  world.get<pel::CanvasScaler>("Canvas")->matchWidthOrHeight = 0.5f;
  // The size is still 720 x 1600, so this frame must not put 0.25 back over the 0.5.
  world.frame();
  EXPECT_FLOAT_EQ(world.get<pel::CanvasScaler>("Canvas")->matchWidthOrHeight, 0.5f);
}

// The two references are optional separately. Without a text the match value still becomes 1 and
// the label keeps its "-"; without a scaler an error is logged and the label shows the size, but
// with no "ipad" even on this wide screen.
TEST(CanvasControlTest, WorksWithoutATextAndSaysSoWithoutAScaler) {
  pel::screen::setSize(1536, 2048);
  {
    ViewWorld world;
    world.open({fittedCanvas(false)});
    EXPECT_FLOAT_EQ(world.get<pel::CanvasScaler>("Canvas")->matchWidthOrHeight, 1.0f);
    EXPECT_EQ(world.get<pel::Text>("Canvas/Size")->text, "-");
  }
  ViewWorld world;
  pel::LogCapture log;
  world.open({fittedCanvas(true, false)});
  EXPECT_TRUE(log.hasError(pel::view_log::kCanvasControlWithoutScaler));
  EXPECT_EQ(world.get<pel::Text>("Canvas/Size")->text, "1536 : 2048");
}

}  // namespace
}  // namespace view_test
