// The zoom control of the scratch screen: the magnifier button, the zoom
// slider, the arrow buttons, pinch and drag, and scratching in a zoomed view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/input/session.h"
#include "platform/render/png.h"
#include "platform/render/renderer.h"
#include "platform/storage/files.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "scratch_fixture.h"
#include "screens/scratch/zoom_mode.h"
#include "support/ui_input.h"

namespace scratch_test {
namespace {

const std::string kZoomRows = "Canvas/Footer/UIPanel/ZoomRows/";

class ZoomModeTest : public ScratchScreenTest {
 protected:
  pel::Camera& camera() { return *pel::Camera::main(); }
  glm::vec3 cameraPosition() { return camera().transform().position(); }
  pel::Slider& slider() { return *object(kZoomRows + "SliderRow/ZoomSlider")->getComponent<pel::Slider>(); }
  pel::ZoomMode& zoom() { return *object("Controller")->getComponent<pel::ZoomMode>(); }

  // The screen point at fraction f (0 left, 1 right) along the zoom slider.
  glm::vec2 alongSlider(float f) {
    auto* rect = object(kZoomRows + "SliderRow/ZoomSlider")->getComponent<pel::RectTransform>();
    const pel::Rect r = rect->screenRect(rect->eventCamera());
    return {r.x + r.width * f, r.y + r.height * 0.5f};
  }
  void touch(pel::TouchPhase phase, glm::vec2 p, int finger = 0) { pel::test::touchFrame(*engine_, phase, p, finger); }
  // Two fingers, 0 and 1, going from (a, b) to (a2, b2) in `steps` moves.
  void twoFingers(glm::vec2 a, glm::vec2 b, glm::vec2 a2, glm::vec2 b2, int steps = 4) {
    auto both = [&](pel::TouchPhase phase, glm::vec2 p, glm::vec2 q) {
      pel::InputFrame f;
      f.touches.push_back({0, phase, p});
      f.touches.push_back({1, phase, q});
      pel::input().queue(f);
      frame();
    };
    both(pel::TouchPhase::Began, a, b);
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / steps;
      both(pel::TouchPhase::Moved, a + (a2 - a) * t, b + (b2 - b) * t);
    }
    both(pel::TouchPhase::Ended, a2, b2);
  }
  // A finger held still at `p` for a few frames: holes there.
  void hold(glm::vec2 p) {
    touch(pel::TouchPhase::Began, p);
    touch(pel::TouchPhase::Stationary, p);
    touch(pel::TouchPhase::Stationary, p);
    touch(pel::TouchPhase::Ended, p);
  }
  // The mask point (in mask pixels) that a screen point shows, from the
  // camera and the card's place in the world.
  glm::vec2 maskPixelUnder(glm::vec2 screen) {
    const glm::vec3 w = camera().screenToWorldPoint(glm::vec3(screen, 0));
    const glm::vec3 centre = object("SpriteCard")->transform().position();
    const glm::vec2 size = card()->boundsSize;
    const auto& target = card()->RenderTarget;
    return {((w.x - centre.x) / size.x + 0.5f) * target->width(), ((w.y - centre.y) / size.y + 0.5f) * target->height()};
  }
  // Revealed mask pixels: count and centre, in mask pixels.
  struct Revealed {
    int count = 0;
    glm::vec2 centre{0};
  };
  Revealed revealed() {
    const std::vector<int> m = mask();
    const int w = card()->RenderTarget->width();
    Revealed r;
    for (std::size_t i = 0; i < m.size(); ++i)
      if (m[i] > 0) {
        ++r.count;
        r.centre += glm::vec2(static_cast<float>(i % w) + 0.5f, static_cast<float>(i / w) + 0.5f);
      }
    if (r.count) r.centre /= static_cast<float>(r.count);
    return r;
  }
};

TEST_F(ZoomModeTest, TheMagnifierSwapsThePanelRowsAndTouchesMoveTheViewInsteadOfScratching) {
  open();
  EXPECT_FALSE(shown(kZoomRows + "ZoomSlider"));
  tap(kRows + "ZoomButton");
  EXPECT_TRUE(zoom().isOn());
  EXPECT_TRUE(shown(kZoomRows + "DoneButton"));
  EXPECT_FALSE(shown(kRows + "SaveButton"));
  EXPECT_FALSE(card()->InputEnabled);

  const glm::vec3 before = cameraPosition();
  drag({cardPoint(0.3f, 0.5f), cardPoint(0.5f, 0.5f), cardPoint(0.7f, 0.5f)});
  EXPECT_TRUE(allZero(mask())) << "a drag in zoom mode scratched";
  EXPECT_LT(cameraPosition().x, before.x) << "the view did not follow the finger";

  tap(kZoomRows + "DoneButton");
  EXPECT_FALSE(zoom().isOn());
  EXPECT_TRUE(shown(kRows + "SaveButton"));
  EXPECT_TRUE(card()->InputEnabled);
  strokeAcross(0.5f);
  EXPECT_FALSE(allZero(mask()));
}

TEST_F(ZoomModeTest, TheSliderZoomsFromTheWholeCardToFourfoldAndFollowsTheCamera) {
  open();
  const float fitSize = camera().orthographicSize;
  tap(kRows + "ZoomButton");
  EXPECT_NEAR(slider().value(), fitSize + 1.0f, 1e-4f);
  EXPECT_LT(slider().minValue - 1.0f, fitSize / 4.0f);
  EXPECT_GE(slider().maxValue - 1.0f, fitSize);

  struct Case {
    const char* name;
    float along;
    float size;
  };
  // Right is "zoom in": the slider runs from its largest value on the left.
  const Case cases[] = {{"right end", 0.999f, 2.0f}, {"left end", 0.001f, 9.0f}, {"middle", 0.5f, 5.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pel::test::tapAt(*engine_, alongSlider(c.along));
    EXPECT_NEAR(camera().orthographicSize, c.size, 0.02f);
  }

  // Keys change the size too, and the slider shows it.
  pel::InputFrame i;
  i.keysHeld.insert(pel::Key::I);
  pel::input().queue(i);
  frame();
  pel::input().queue(pel::InputFrame{});
  frame();
  EXPECT_NEAR(slider().value(), camera().orthographicSize + 1.0f, 1e-4f);

  tap(kZoomRows + "FitButton");
  EXPECT_FLOAT_EQ(camera().orthographicSize, fitSize);
}

TEST_F(ZoomModeTest, HoldingAnArrowButtonStepsTheViewOncePerTenthOfASecond) {
  open();
  tap(kRows + "ZoomButton");
  struct Case {
    const char* button;
    glm::vec2 step;
  };
  const Case cases[] = {{"UpButton", {0, 1}}, {"DownButton", {0, -1}}, {"RightButton", {1, 0}}, {"LeftButton", {-1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const glm::vec3 before = cameraPosition();
    const glm::vec2 p = pel::test::uiCenter(*engine_, kZoomRows + c.button);
    touch(pel::TouchPhase::Began, p);
    for (int f = 0; f < 21; ++f) touch(pel::TouchPhase::Stationary, p);  // 0.35 s
    touch(pel::TouchPhase::Ended, p);
    frame(12);
    const glm::vec3 after = cameraPosition();
    EXPECT_NEAR(after.x - before.x, 4 * c.step.x, 1e-4f);
    EXPECT_NEAR(after.y - before.y, 4 * c.step.y, 1e-4f);
    EXPECT_EQ(after.z, before.z);
  }
}

TEST_F(ZoomModeTest, TwoFingersPinchToZoomAndDragToPanWithinTheSliderBounds) {
  open();
  tap(kRows + "ZoomButton");
  const float fitSize = camera().orthographicSize;
  const glm::vec2 mid = cardPoint(0.5f, 0.5f);
  const glm::vec2 anchor = maskPixelUnder(mid);

  twoFingers(mid - glm::vec2(50, 0), mid + glm::vec2(50, 0), mid - glm::vec2(100, 0), mid + glm::vec2(100, 0));
  EXPECT_NEAR(camera().orthographicSize, fitSize / 2.0f, 1e-3f);
  EXPECT_NEAR(slider().value(), camera().orthographicSize + 1.0f, 1e-4f);
  const glm::vec2 still = maskPixelUnder(mid);
  EXPECT_NEAR(still.x, anchor.x, 0.5f);
  EXPECT_NEAR(still.y, anchor.y, 0.5f);

  // A two-finger drag pans: the picture moves with the fingers.
  const glm::vec2 up(0, 120);
  twoFingers(mid - glm::vec2(60, 0), mid + glm::vec2(60, 0), mid - glm::vec2(60, 0) + up, mid + glm::vec2(60, 0) + up);
  const glm::vec2 moved = maskPixelUnder(mid + up);
  EXPECT_NEAR(moved.x, anchor.x, 0.5f);
  EXPECT_NEAR(moved.y, anchor.y, 0.5f);

  // Far apart, then close together: the size stops at the slider's ends.
  // (Over the card, clear of the side columns.)
  twoFingers(mid - glm::vec2(5, 0), mid + glm::vec2(5, 0), mid - glm::vec2(180, 0), mid + glm::vec2(180, 0));
  EXPECT_FLOAT_EQ(camera().orthographicSize, slider().minValue - 1.0f);
  twoFingers(mid - glm::vec2(180, 0), mid + glm::vec2(180, 0), mid - glm::vec2(5, 0), mid + glm::vec2(5, 0));
  EXPECT_FLOAT_EQ(camera().orthographicSize, slider().maxValue - 1.0f);
  EXPECT_TRUE(allZero(mask()));
}

// However the view is pushed, at the whole-card view or zoomed in, part of
// the card stays on the screen: the smaller of view and card keeps at least
// half of itself over the other.
TEST_F(ZoomModeTest, PanningNeverTakesTheCardOutOfView) {
  struct Case {
    const char* name;
    float sliderAt;  // where on the zoom slider to tap first (0: the whole card)
    int how;         // 0: a held arrow key, 1: six drags, 2: a held arrow button
    glm::vec2 towards;
  };
  const Case cases[] = {
      {"arrow key held a second, whole card", 0.001f, 0, {1, 0}},
      {"arrow key held a second, zoomed in", 0.999f, 0, {0, -1}},
      {"six drags, whole card", 0.001f, 1, {-1, 0}},
      {"six drags, zoomed in", 0.999f, 1, {0, 1}},
      {"arrow button held two seconds, zoomed in", 0.999f, 2, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    tap(kRows + "ZoomButton");
    pel::test::tapAt(*engine_, alongSlider(c.sliderAt));
    if (c.how == 0) {
      pel::InputFrame held;
      held.keysHeld.insert(c.towards.x > 0 ? pel::Key::Right : c.towards.x < 0 ? pel::Key::Left
                           : c.towards.y > 0                 ? pel::Key::Up
                                                             : pel::Key::Down);
      for (int f = 0; f < 60; ++f) {
        pel::input().queue(held);
        frame();
      }
      pel::input().queue(pel::InputFrame{});
      frame();
    } else if (c.how == 1) {
      // The finger moves the picture: a drag towards -x pushes the view +x.
      for (int i = 0; i < 6; ++i) {
        const glm::vec2 from(kScreenWidth * 0.5f - c.towards.x * 200.0f, kScreenHeight * 0.55f - c.towards.y * 200.0f);
        drag({from, from + c.towards * 200.0f, from + c.towards * 400.0f});
      }
    } else {
      const std::string button = c.towards.x > 0 ? "RightButton" : c.towards.x < 0 ? "LeftButton"
                                 : c.towards.y > 0                 ? "UpButton"
                                                                   : "DownButton";
      const glm::vec2 p = pel::test::uiCenter(*engine_, kZoomRows + button);
      touch(pel::TouchPhase::Began, p);
      for (int f = 0; f < 120; ++f) touch(pel::TouchPhase::Stationary, p);
      touch(pel::TouchPhase::Ended, p);
      frame(12);
    }
    const pel::Bounds picture = card()->surfaceRenderer->bounds();
    const glm::vec3 a = camera().worldToScreenPoint(picture.min()), b = camera().worldToScreenPoint(picture.max());
    const float shownWidth = std::min(b.x, float(kScreenWidth)) - std::max(a.x, 0.0f);
    const float shownHeight = std::min(b.y, float(kScreenHeight)) - std::max(a.y, 0.0f);
    EXPECT_GE(shownWidth, 0.5f * std::min(b.x - a.x, float(kScreenWidth)) - 1.0f);
    EXPECT_GE(shownHeight, 0.5f * std::min(b.y - a.y, float(kScreenHeight)) - 1.0f);
  }
}

TEST_F(ZoomModeTest, AfterZoomingAHoleLandsUnderTheFingerAndKeepsItsSizeOnThePicture) {
  struct Case {
    const char* name;
    float size;
    glm::vec2 pan;
    glm::vec2 screen;  // where the finger goes down
  };
  const Case cases[] = {
      {"as opened", 0, {0, 0}, {270, 400}},
      {"zoomed in twofold", 4.5f, {0, 0}, {300, 520}},
      {"zoomed in fourfold and panned", 2.0f, {1.5f, 2.0f}, {200, 450}},
      {"zoomed in and panned down-left", 3.0f, {-2.0f, -3.0f}, {350, 380}},
  };
  int fitCount = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    if (c.size > 0) {
      camera().orthographicSize = c.size;
      camera().transform().setPosition(cameraPosition() + glm::vec3(c.pan, 0));
    }
    const glm::vec2 expected = maskPixelUnder(c.screen);
    hold(c.screen);
    const Revealed r = revealed();
    ASSERT_GT(r.count, 0);
    EXPECT_NEAR(r.centre.x, expected.x, 1.0f);
    EXPECT_NEAR(r.centre.y, expected.y, 1.0f);
    if (!fitCount) fitCount = r.count;
    // The same brush on the picture: only where its edge falls between mask
    // pixels may change a few of them.
    EXPECT_NEAR(r.count, fitCount, fitCount * 0.02) << "the brush changed its size on the picture";
  }
}

// The whole way through recorded input: zoom in with the slider, pan with an
// arrow button and with two fingers, leave zoom mode, scratch a short line,
// zoom out again and save. The saved state has the line where the zoomed
// view showed it.
TEST_F(ZoomModeTest, AReplayedZoomedStrokeIsSavedWhereTheZoomedScreenShowedIt) {
  open();
  auto at = [&](glm::vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
  auto tapLine = [&](const std::string& where) {
    return "dt 0.0166667 touch 0 began " + where + "\ndt 0.0166667 touch 0 ended " + where + "\n";
  };
  const glm::vec2 zoomButton = pel::test::uiCenter(*engine_, kRows + "ZoomButton");
  std::string zoomIn = "pelloria-session 1\n" + tapLine(at(zoomButton));
  pel::Session first;
  ASSERT_TRUE(pel::parseSession(zoomIn, first));
  pel::replaySession(*engine_, first);

  const glm::vec2 mid = cardPoint(0.5f, 0.5f);
  const glm::vec2 up = pel::test::uiCenter(*engine_, kZoomRows + "UpButton");
  std::string moves = "pelloria-session 1\n" + tapLine(at(alongSlider(0.85f)));
  moves += "dt 0.0166667 touch 0 began " + at(up) + "\n";
  for (int f = 0; f < 3; ++f) moves += "dt 0.0166667 touch 0 stationary " + at(up) + "\n";
  moves += "dt 0.0166667 touch 0 ended " + at(up) + "\n";
  for (int f = 0; f < 8; ++f) moves += "dt 0.0166667\n";
  const glm::vec2 a = mid - glm::vec2(40, 0), b = mid + glm::vec2(40, 0), shift(-30, 45);
  moves += "dt 0.0166667 touch 0 began " + at(a) + " touch 1 began " + at(b) + "\n";
  for (int i = 1; i <= 3; ++i)
    moves += "dt 0.0166667 touch 0 moved " + at(a + shift * (i / 3.0f)) + " touch 1 moved " + at(b + shift * (i / 3.0f)) + "\n";
  moves += "dt 0.0166667 touch 0 ended " + at(a + shift) + " touch 1 ended " + at(b + shift) + "\n";
  moves += tapLine(at(pel::test::uiCenter(*engine_, kZoomRows + "DoneButton")));
  pel::Session second;
  ASSERT_TRUE(pel::parseSession(moves, second));
  const glm::vec3 opened = cameraPosition();
  pel::replaySession(*engine_, second);
  ASSERT_FALSE(zoom().isOn());
  ASSERT_LT(camera().orthographicSize, 4.0f);
  ASSERT_GT(cameraPosition().y, opened.y);

  // The line on the zoomed screen, and the mask pixels it shows.
  const glm::vec2 from = mid + glm::vec2(-60, 10), to = mid + glm::vec2(60, 10);
  const glm::vec2 maskFrom = maskPixelUnder(from), maskTo = maskPixelUnder(to);
  std::string stroke = "pelloria-session 1\ndt 0.0166667 touch 0 began " + at(from) + "\n";
  for (int i = 0; i <= 6; ++i) stroke += "dt 0.0166667 touch 0 moved " + at(from + (to - from) * (i / 6.0f)) + "\n";
  stroke += "dt 0.0166667 touch 0 ended " + at(to) + "\n";
  stroke += tapLine(at(zoomButton)) + tapLine(at(alongSlider(0.001f)));
  stroke += tapLine(at(pel::test::uiCenter(*engine_, kZoomRows + "DoneButton")));
  pel::Session third;
  ASSERT_TRUE(pel::parseSession(stroke, third));
  pel::replaySession(*engine_, third);
  EXPECT_NEAR(camera().orthographicSize, slider().maxValue - 1.0f, 0.02f);

  tap(kRows + "SaveButton");
  tap("Canvas/SavePanel/Window/OKButton");
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(pel::files::readBytes(stateFile(), bytes));
  auto saved = pel::png::decodeTexture(bytes);
  ASSERT_TRUE(saved);
  const std::vector<std::uint8_t> rgba = saved->rgba8();
  auto red = [&](glm::vec2 p) {
    const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
    return static_cast<int>(rgba[(static_cast<std::size_t>(y) * saved->width() + x) * 4]);
  };
  for (int i = 1; i < 10; ++i) {
    const glm::vec2 p = maskFrom + (maskTo - maskFrom) * (i / 10.0f);
    EXPECT_GT(red(p), 0) << "no stroke at mask pixel " << p.x << ", " << p.y;
  }
  // Nothing away from the line: far above and below it.
  const glm::vec2 across(0, 40);
  for (int i = 1; i < 10; ++i) {
    const glm::vec2 p = maskFrom + (maskTo - maskFrom) * (i / 10.0f);
    EXPECT_EQ(red(p + across), 0);
    EXPECT_EQ(red(p - across), 0);
  }
}

}  // namespace
}  // namespace scratch_test
