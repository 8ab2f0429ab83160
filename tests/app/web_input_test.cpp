// The browser shell's translation of DOM events into the input queue's
// neutral events, built on the desktop: pointer types, the DOM's button
// numbers, keys, and where a CSS point of a high-DPI phone lands once the
// queue maps it (the queue's own rules are tested with the queue).
#include "app/web/web_input.h"

#include <gtest/gtest.h>

namespace pel::app {
namespace {

// A 390 x 844 CSS-pixel canvas at three device pixels per CSS pixel.
constexpr double kCssWidth = 390.0, kCssHeight = 844.0;
const glm::vec2 kDrawable{1170.0f, 2532.0f};

WebEvent pointer(WebEventKind kind, WebPointerType type, long id, double x, double y, int button = 0) {
  WebEvent e;
  e.kind = kind;
  e.pointer = type;
  e.pointerId = id;
  e.x = x;
  e.y = y;
  e.width = kCssWidth;
  e.height = kCssHeight;
  e.button = button;
  return e;
}

TEST(WebTranslation, PointerTypesButtonsKeysAndFocus) {
  using K = InputEventKind;
  using T = WebPointerType;
  WebEvent escape;
  escape.kind = WebEventKind::KeyDown;
  escape.key = Key::Escape;
  WebEvent unknownKey;
  unknownKey.kind = WebEventKind::KeyUp;
  WebEvent blur;
  blur.kind = WebEventKind::FocusLost;
  struct Case {
    const char* what;
    WebEvent event;
    std::optional<K> kind;
    int button = 0;
  } cases[] = {
      {"touch down", pointer(WebEventKind::PointerDown, T::Touch, 5, 1, 1), K::FingerDown},
      {"touch move", pointer(WebEventKind::PointerMove, T::Touch, 5, 1, 1), K::FingerMove},
      {"touch up", pointer(WebEventKind::PointerUp, T::Touch, 5, 1, 1), K::FingerUp},
      {"touch cancel", pointer(WebEventKind::PointerCancel, T::Touch, 5, 1, 1), K::FingerCancel},
      {"a pen is a finger", pointer(WebEventKind::PointerDown, T::Pen, 6, 1, 1), K::FingerDown},
      {"left press", pointer(WebEventKind::PointerDown, T::Mouse, 1, 1, 1, 0), K::MouseDown, 0},
      {"middle press", pointer(WebEventKind::PointerDown, T::Mouse, 1, 1, 1, 1), K::MouseDown, 2},
      {"right release", pointer(WebEventKind::PointerUp, T::Mouse, 1, 1, 1, 2), K::MouseUp, 1},
      {"a canceled mouse releases", pointer(WebEventKind::PointerCancel, T::Mouse, 1, 1, 1, 0), K::MouseUp, 0},
      {"back button", pointer(WebEventKind::PointerDown, T::Mouse, 1, 1, 1, 3), K::MouseDown, -1},
      {"mouse move", pointer(WebEventKind::PointerMove, T::Mouse, 1, 1, 1), K::MouseMove},
      {"key", escape, K::KeyDown},
      {"a key the app ignores", unknownKey, std::nullopt},
      {"focus lost", blur, K::FocusLost},
  };
  for (const Case& c : cases) {
    const auto event = translateWebEvent(c.event);
    ASSERT_EQ(event.has_value(), c.kind.has_value()) << c.what;
    if (!event) continue;
    EXPECT_EQ(event->kind, *c.kind) << c.what;
    if (*c.kind == K::MouseDown || *c.kind == K::MouseUp) {
      EXPECT_EQ(event->button, c.button) << c.what;
    }
  }
  EXPECT_EQ(translateWebEvent(pointer(WebEventKind::PointerDown, T::Touch, 517, 1, 1))->finger, 517);
  EXPECT_EQ(translateWebEvent(escape)->key, Key::Escape);
}

TEST(WebTranslation, CssPointsLandOnTheMiddleDevicePixelWithYUp) {
  struct Case {
    double x, y;
    glm::vec2 screen;
  } cases[] = {
      {0.0, 0.0, {1.5f, 2530.5f}},        // top-left CSS pixel: the middle of its 3 x 3 device pixels
      {389.0, 843.0, {1168.5f, 1.5f}},    // bottom-right
      {195.0, 422.0, {586.5f, 1264.5f}},  // the middle
      {10.25, 20.5, {32.25f, 2469.0f}},   // fractional CSS points keep their fraction
  };
  for (const Case& c : cases) {
    InputQueue queue;
    InputFrame live;
    queue.push(*translateWebEvent(pointer(WebEventKind::PointerDown, WebPointerType::Touch, 1, c.x, c.y)));
    queue.applyPending(live, kDrawable);
    ASSERT_EQ(live.touches.size(), 1u);
    EXPECT_FLOAT_EQ(live.touches[0].position.x, c.screen.x) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(live.touches[0].position.y, c.screen.y) << c.x << "," << c.y;
  }
}

TEST(WebTranslation, KeyNamesOfKeyboardEvents) {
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
