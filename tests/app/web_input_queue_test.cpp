// The browser shell's mapping of DOM events onto the input facade, built on
// the desktop: positions on a high-DPI phone, finger ids, the one-frame hold
// of a quick tap, keys and the browser's back.
#include "app/web/web_input_queue.h"

#include <gtest/gtest.h>

namespace pel::app {
namespace {

// A 390 x 844 CSS-pixel canvas at three device pixels per CSS pixel.
const CanvasSize kPhone{390.0, 844.0, 1170, 2532};

WebEvent touch(WebEventKind kind, long finger, double x, double y) { return {kind, finger, x, y, 0, Key::Unknown}; }
WebEvent mouse(WebEventKind kind, double x, double y, int button = 0) { return {kind, 0, x, y, button, Key::Unknown}; }
WebEvent key(WebEventKind kind, Key k) { return {kind, 0, 0.0, 0.0, 0, k}; }

// What the input facade leaves of the live frame after taking it: ended and
// canceled touches gone, the others stationary.
InputFrame settled(InputFrame frame) {
  std::erase_if(frame.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : frame.touches) t.phase = TouchPhase::Stationary;
  return frame;
}

TEST(WebInput, CssPointsLandOnTheMiddleDevicePixelWithYUp) {
  struct Case {
    double x, y;
    glm::vec2 screen;
  } cases[] = {
      {0.0, 0.0, {1.5f, 2530.5f}},           // top-left CSS pixel: the middle of its 3 x 3 device pixels
      {389.0, 843.0, {1168.5f, 1.5f}},       // bottom-right
      {195.0, 422.0, {586.5f, 1264.5f}},     // the middle
      {10.25, 20.5, {32.25f, 2469.0f}},      // fractional CSS points keep their fraction
  };
  for (const Case& c : cases) {
    const glm::vec2 at = cssToScreen(c.x, c.y, kPhone);
    EXPECT_FLOAT_EQ(at.x, c.screen.x) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(at.y, c.screen.y) << c.x << "," << c.y;
  }
}

TEST(WebInput, FingersGetSmallIdsAndPhasesAcrossFrames) {
  WebInputQueue queue;
  InputFrame live;
  queue.push(touch(WebEventKind::TouchStart, 517, 10, 10));
  queue.push(touch(WebEventKind::TouchStart, 9001, 20, 20));
  queue.applyPending(live, kPhone);
  ASSERT_EQ(live.touches.size(), 2u);
  EXPECT_EQ(live.touches[0].fingerId, 0);
  EXPECT_EQ(live.touches[1].fingerId, 1);
  EXPECT_EQ(live.touches[1].phase, TouchPhase::Began);

  live = settled(live);
  queue.push(touch(WebEventKind::TouchMove, 9001, 30, 20));
  queue.push(touch(WebEventKind::TouchCancel, 517, 10, 10));
  queue.applyPending(live, kPhone);
  EXPECT_EQ(live.touches[0].phase, TouchPhase::Canceled);
  EXPECT_EQ(live.touches[1].phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(live.touches[1].position.x, 91.5f);

  // The canceled finger's id is free again once the frame took it.
  live = settled(live);
  queue.push(touch(WebEventKind::TouchStart, 42, 1, 1));
  queue.applyPending(live, kPhone);
  ASSERT_EQ(live.touches.size(), 2u);
  EXPECT_EQ(live.touches[1].fingerId, 0);
}

TEST(WebInput, AQuickTapIsHeldForOneFrameAndKeepsItsOrder) {
  WebInputQueue queue;
  InputFrame live;
  queue.push(touch(WebEventKind::TouchStart, 3, 100, 200));
  queue.push(touch(WebEventKind::TouchEnd, 3, 100, 200));
  queue.push(mouse(WebEventKind::MouseMove, 50, 50));
  queue.applyPending(live, kPhone);
  ASSERT_EQ(live.touches.size(), 1u);
  EXPECT_EQ(live.touches[0].phase, TouchPhase::Began);
  EXPECT_TRUE(queue.hasPending()) << "the release and what came after it wait for the next frame";
  EXPECT_FLOAT_EQ(live.mousePosition.x, 0.0f);

  queue.applyPending(live, kPhone);
  EXPECT_EQ(live.touches[0].phase, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(live.mousePosition.x, 151.5f);
  EXPECT_FALSE(queue.hasPending());
}

TEST(WebInput, MouseButtonsMapFromDomNumbers) {
  WebInputQueue queue;
  InputFrame live;
  queue.push(mouse(WebEventKind::MouseDown, 5, 5, 0));
  queue.push(mouse(WebEventKind::MouseDown, 5, 5, 2));
  queue.push(mouse(WebEventKind::MouseDown, 5, 5, 1));
  queue.applyPending(live, kPhone);
  EXPECT_EQ(live.mouseHeld, (std::array<bool, 3>{true, true, true}));
  queue.push(mouse(WebEventKind::MouseUp, 5, 5, 2));
  queue.applyPending(live, kPhone);
  EXPECT_EQ(live.mouseHeld, (std::array<bool, 3>{true, false, true}));
}

TEST(WebInput, TheBrowsersBackIsEscapeDownForOneFrame) {
  WebInputQueue queue;
  InputFrame live;
  queue.pushBack();
  queue.applyPending(live, kPhone);
  EXPECT_TRUE(live.keysHeld.count(Key::Escape));
  queue.applyPending(live, kPhone);
  EXPECT_FALSE(live.keysHeld.count(Key::Escape));
}

TEST(WebInput, LosingTheFocusReleasesKeysAndButtons) {
  WebInputQueue queue;
  InputFrame live;
  queue.push(key(WebEventKind::KeyDown, Key::Up));
  queue.push(mouse(WebEventKind::MouseDown, 5, 5, 0));
  queue.push({WebEventKind::FocusLost});
  queue.applyPending(live, kPhone);
  EXPECT_TRUE(live.keysHeld.count(Key::Up)) << "held for the frame it was pressed in";
  queue.applyPending(live, kPhone);
  EXPECT_TRUE(live.keysHeld.empty());
  EXPECT_FALSE(live.mouseHeld[0]);
}

TEST(WebInput, KeyNamesOfKeyboardEvents) {
  struct Case {
    const char* name;
    Key key;
  } cases[] = {
      {"Escape", Key::Escape}, {"GoBack", Key::Escape}, {"Enter", Key::Return}, {" ", Key::Space},
      {"Backspace", Key::Backspace}, {"ArrowUp", Key::Up}, {"ArrowLeft", Key::Left}, {"+", Key::Plus},
      {"=", Key::Plus}, {"-", Key::Minus}, {"a", Key::A}, {"Z", Key::Z}, {"7", Key::Num7},
      {"Shift", Key::Unknown}, {"F5", Key::Unknown}, {"é", Key::Unknown}, {"", Key::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(webKey(c.name), c.key) << "\"" << c.name << "\"";
}

}  // namespace
}  // namespace pel::app
