// The fade between screens on the real headless GLES context: what it draws
// over the new screen frame by frame, and that the new screen is live under it.
#include "platform/ui/screen_fade.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"
#include "support/ui_input.h"
#include "ui_fixture.h"

namespace pel::test {
namespace {

// Frame times are passed in by hand, so the fade can be computed exactly and does not depend on
// how fast the test runs.
constexpr double kStep = 1.0 / 60.0;

// Asks for the screen m_scene when its operation runs (a button's press).
class LoadOnTap : public Component {
 public:
  std::string m_scene;
  static void describe(TypeBuilder<LoadOnTap>& t) {
    t.field("m_scene", &LoadOnTap::m_scene).op("load", &LoadOnTap::load);
  }
  // Only asks for the load: the old scene is still current at the end of this frame, and the new
  // one appears in the next.
  void load() { Engine::current().loadScene(m_scene); }
};

class ScreenFadeTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    Registry::add<LoadOnTap>("LoadOnTap");
    // The resource roots are process-wide, so the old ones are kept for TearDown(). The temporary
    // folder goes in front and the others stay behind it.
    oldRoots_ = paths::resourceRoots();
    std::vector<std::string> roots{content_.path()};
    roots.insert(roots.end(), oldRoots_.begin(), oldRoots_.end());
    paths::setResourceRoots(roots);
    ASSERT_TRUE(files::createFolder(content_.file("scenes")));
    // One screen per colour, filled with it: "Go" (left half) asks for the
    // screen its switch names, "Tap" (right half) counts presses on Calls.
    for (const auto& [name, color, next] : {std::tuple{"red", glm::vec3(1, 0, 0), "blue"},
                                            std::tuple{"blue", glm::vec3(0, 0, 1), "green"},
                                            std::tuple{"green", glm::vec3(0, 1, 0), "nowhere"}}) {
      const json fill = node("Fill", {rectAt({0, 0}, {kGlScreenSize, kGlScreenSize}),
                                      component("Image", {{"color", {color.r, color.g, color.b, 1}}})});
      json go = node("Go", {rectAt({-32, 0}, {64, kGlScreenSize}), component("Image", {{"color", {color.r, color.g, color.b, 1}}}),
                            component("Button", {{"onClick", {{{"target", "/Switch"}, {"op", "load"}}}}})});
      json tap = node("Tap", {rectAt({32, 0}, {64, kGlScreenSize}), component("Image", {{"color", {color.r, color.g, color.b, 1}}}),
                              component("Button", {{"onClick", {{{"target", "/Calls"}, {"op", "hit"}}}}})});
      // The objects are the same on each screen, apart from colour and target, so a path such as
      // "Canvas/Go" works whichever screen is open. No file is written for "nowhere", which makes
      // green's load fail.
      const json layout = {{"objects",
                            {overlayCanvas({fill, go, tap}), callsObject(),
                             node("Switch", {component("LoadOnTap", {{"m_scene", next}})})}}};
      ASSERT_TRUE(files::writeText(content_.file(std::string("scenes/") + name + ".json"), layout.dump()));
    }
    ASSERT_TRUE(ui.engine.openSceneNow("red"));
    ui.frame();
  }
  void TearDown() override {
    // Runs before the members are destroyed, so the roots stop naming content_ before that folder
    // goes away.
    paths::setResourceRoots(oldRoots_);
    GlTest::TearDown();
  }

  // Presses "Go" (down, then up: the load is asked for in the up frame).
  void pressGo() { tapObject(ui.engine, "Canvas/Go"); }
  static glm::vec4 colorAt(int x, int y) { return glm::vec4(pixel(nullptr, x, y)) / 255.0f; }
  // Allows 2.5 steps of 255 per channel for the rounding of blended 8-bit colours. Alpha is not
  // compared.
  static void expectNear(const glm::vec4& seen, const glm::vec3& wanted, const std::string& what) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], wanted[c], 2.5f / 255.0f) << what << " channel " << c;
  }

  TempFolder content_;
  std::vector<std::string> oldRoots_;
  UiWorld ui;
  // Declared after ui because it is built on ui.engine. Members are destroyed in reverse, so the
  // fade also goes before its engine.
  ScreenFade fade{ui.engine};
};

const glm::vec3 kFadeRed(1, 0, 0), kFadeBlue(0, 0, 1), kFadeGreen(0, 1, 0);

TEST_F(ScreenFadeTest, TheOldScreenFadesOutOverTheNewOneOnTheClockAndAsksForEveryFrameMeanwhile) {
  pressGo();
  EXPECT_EQ(ui.engine.scene()->name(), "red");
  EXPECT_TRUE(fade.active()) << "the screen is copied in the frame that asked for the load";
  expectNear(colorAt(64, 64), kFadeRed, "the frame of the press");

  double elapsed = 0.0;
  int framesWithTheFade = 0;
  // Runs while the next frame still falls inside the fade. The 1e-6 keeps a rounding error from
  // adding a frame that lands right on the end. Seven frames fit, about 117 ms; the eighth, after
  // the loop, must find the fade over.
  for (int frame = 1; elapsed + kStep < ScreenFade::kSeconds - 1e-6; ++frame) {
    ui.frame({}, kStep);
    elapsed += kStep;
    const float opacity = static_cast<float>(1.0 - elapsed / ScreenFade::kSeconds);
    const std::string what = "frame " + std::to_string(frame) + " of the new screen";
    EXPECT_EQ(ui.engine.scene()->name(), "blue") << what;
    EXPECT_NEAR(fade.opacity(), opacity, 1e-4f) << what;
    // The old red is mixed over the new blue by opacity: at 0.75 the pixel would be 0.75 red and
    // 0.25 blue.
    expectNear(colorAt(100, 100), kFadeRed * opacity + kFadeBlue * (1.0f - opacity), what);
    EXPECT_LE(ui.engine.nextFrameDue(), ui.engine.time()) << what << " asks for the next frame";
    framesWithTheFade += fade.opacity() > 0.0f;
  }
  ui.frame({}, kStep);
  EXPECT_FALSE(fade.active());
  EXPECT_EQ(fade.opacity(), 0.0f);
  EXPECT_EQ(pixel(nullptr, 100, 100), glm::u8vec4(0, 0, 255, 255)) << "nothing of the old screen is left";
  EXPECT_EQ(framesWithTheFade, 7);
  EXPECT_LE(framesWithTheFade * kStep, 0.15) << "the new screen shows the fade for at most 150 ms";
  EXPECT_EQ(ui.engine.nextFrameDue(), Engine::kNever) << "a still screen asks for no frames";
}

TEST_F(ScreenFadeTest, TheSlowSecondFrameOfANewScreenCountsAsOneShortStep) {
  pressGo();
  ui.frame({}, kStep);  // the new screen's first frame; building it took long
  // Of these 0.4 s only kLongestStep counts. In full they would outlast the fade, which would then
  // end after a single visible frame.
  ui.frame({}, 0.4);
  EXPECT_TRUE(fade.active());
  const float opacity = static_cast<float>(1.0 - (kStep + ScreenFade::kLongestStep) / ScreenFade::kSeconds);
  EXPECT_NEAR(fade.opacity(), opacity, 1e-4f);
  expectNear(colorAt(100, 100), kFadeRed * opacity + kFadeBlue * (1.0f - opacity), "after the slow frame");
  // Longer than the whole fade, so it ends here only if this frame is no longer shortened.
  ui.frame({}, 0.2);
  EXPECT_FALSE(fade.active()) << "later frames count in full";
}

TEST_F(ScreenFadeTest, TheNewScreenTakesPressesFromItsFirstFrameWhileTheFadeIsOnIt) {
  pressGo();
  Calls::clear();
  // The red screen is still current here. Its centre for "Tap" also fits the blue one, because the
  // screens share one layout.
  const glm::vec2 tap = uiCenter(ui.engine, "Canvas/Tap");
  touchFrame(ui.engine, TouchPhase::Began, tap);
  EXPECT_EQ(ui.engine.scene()->name(), "blue");
  touchFrame(ui.engine, TouchPhase::Ended, tap);
  EXPECT_EQ(Calls::hits, 1) << "a tap on the new screen at its first two frames";
  EXPECT_TRUE(fade.active()) << "and the fade was still on";
}

TEST_F(ScreenFadeTest, ALoadDuringAFadeStartsAgainFromWhatIsOnTheScreen) {
  pressGo();
  ui.frame({}, kStep);
  ui.frame({}, kStep);
  const glm::vec4 mixed = colorAt(100, 100);
  // Both colours must be visible before the second load; otherwise the copy would not hold a
  // mixture and the check for red below would prove nothing.
  ASSERT_GT(mixed.r, 0.1f);
  ASSERT_GT(mixed.b, 0.1f);
  pressGo();  // blue's Go asks for green
  ui.frame({}, kStep);
  EXPECT_EQ(ui.engine.scene()->name(), "green");
  const float opacity = static_cast<float>(1.0 - kStep / ScreenFade::kSeconds);
  // The opacity starts over from the new load instead of carrying on from the first fade.
  EXPECT_NEAR(fade.opacity(), opacity, 1e-4f);
  const glm::vec4 seen = colorAt(100, 100);
  // Green's screen draws no red, so any red here can only come from the copy of the mixed picture.
  EXPECT_GT(seen.r, 0.0f) << "the red of the first screen still fades out";
  EXPECT_GT(seen.g, 0.0f);
}

TEST_F(ScreenFadeTest, NoFadeWithoutALoadThatOpenedAScreenAndNoneAcrossAResize) {
  // A screen opened at once.
  ASSERT_TRUE(ui.engine.openSceneNow("blue"));
  ui.frame({}, kStep);
  EXPECT_FALSE(fade.active());
  EXPECT_EQ(pixel(nullptr, 100, 100), glm::u8vec4(0, 0, 255, 255));

  // A load of a screen that does not exist: the old screen stays, plain.
  ASSERT_TRUE(ui.engine.openSceneNow("green"));
  ui.frame({}, kStep);
  {
    // The capture covers just the failing load, and the missing screen must be reported once, not
    // again in each frame.
    LogCapture log;
    pressGo();
    ui.frame({}, kStep);
    EXPECT_EQ(log.errorCount("nowhere"), 1);
  }
  EXPECT_EQ(ui.engine.scene()->name(), "green");
  EXPECT_FALSE(fade.active());
  EXPECT_EQ(pixel(nullptr, 100, 100), glm::u8vec4(0, 255, 0, 255));

  // A resize ends a fade at once rather than stretching the old screen.
  ASSERT_TRUE(ui.engine.openSceneNow("red"));
  ui.frame({}, kStep);
  pressGo();
  ui.frame({}, kStep);
  // Makes sure a fade is running, so its end below is due to the resize: two short steps alone
  // would not use it up.
  ASSERT_TRUE(fade.active());
  ASSERT_TRUE(glContext().resize(96, 128));
  ui.frame({}, kStep);
  EXPECT_FALSE(fade.active());
}

}  // namespace
}  // namespace pel::test
