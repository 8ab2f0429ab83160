// The window shell's translation of SDL events into the input queue's
// neutral events: what each event becomes, and where a point of a high-DPI
// window lands once the queue maps it (the queue's own rules are tested with
// the queue).
#include "app/sdl_input.h"

#include <gtest/gtest.h>

namespace pel::app {
namespace {

// A 270 x 480 point window with a 540 x 960 pixel drawable (high-DPI, scale 2).
const Viewport kHighDpi{270, 480, 540, 960};

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event mouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// x and y are fractions of the window from 0 to 1 with y running down, as SDL reports touches,
// unlike the mouse helpers, which take window points.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
SDL_Event window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Where the queue puts the translated event's point on the drawable.
glm::vec2 landsAt(const SDL_Event& e, const Viewport& viewport) {
  // A new queue and frame for each call, so no held finger or earlier mouse position can leak into
  // the result.
  InputQueue queue;
  InputFrame live;
  const auto event = translateSdlEvent(e, viewport);
  EXPECT_TRUE(event.has_value());
  // EXPECT_TRUE doesn't stop the function, and ASSERT can't be used where a value is returned, so
  // this return keeps the empty optional from being dereferenced.
  if (!event) return {};
  queue.push(*event);
  queue.applyPending(live, viewport.drawable());
  // A finger event leaves a touch in the frame and a mouse event leaves none, so the touch list
  // tells which position to read.
  return live.touches.empty() ? live.mousePosition : live.touches[0].position;
}

TEST(SdlTranslation, EachEventBecomesItsNeutralEvent) {
  using K = InputEventKind;
  // Wider than 32 bits: an id cut to its low half would come out as 0x12345678 and fail the last
  // check of this test.
  const SDL_FingerID big = 0x7fff'0000'1234'5678;
  struct Case {
    const char* what;
    SDL_Event event;
    std::optional<K> kind;
    int button = 0;
    Key key = Key::Unknown;
  } cases[] = {
      {"motion", mouseMotion(1, 2), K::MouseMove},
      {"left press", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2), K::MouseDown, 0},
      {"right release", mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 2), K::MouseUp, 1},
      {"middle press", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 2), K::MouseDown, 2},
      {"side button", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 2), K::MouseDown, -1},
      {"finger down", finger(SDL_FINGERDOWN, big, 0.5f, 0.5f), K::FingerDown},
      {"finger motion", finger(SDL_FINGERMOTION, big, 0.5f, 0.5f), K::FingerMove},
      {"finger up", finger(SDL_FINGERUP, big, 0.5f, 0.5f), K::FingerUp},
      {"key down", key(SDL_KEYDOWN, SDLK_ESCAPE), K::KeyDown, 0, Key::Escape},
      {"key up", key(SDL_KEYUP, SDLK_a), K::KeyUp, 0, Key::A},
      {"key repeat", key(SDL_KEYDOWN, SDLK_ESCAPE, true), std::nullopt},
      {"a key the app ignores", key(SDL_KEYDOWN, SDLK_F1), std::nullopt},
      {"focus lost", window(SDL_WINDOWEVENT_FOCUS_LOST), K::FocusLost},
      {"window moved", window(SDL_WINDOWEVENT_MOVED), std::nullopt},
  };
  for (const Case& c : cases) {
    const auto event = translateSdlEvent(c.event, kHighDpi);
    ASSERT_EQ(event.has_value(), c.kind.has_value()) << c.what;
    // The assertion above has matched both optionals, so an empty event here was expected, and
    // c.kind is empty too.
    if (!event) continue;
    EXPECT_EQ(event->kind, *c.kind) << c.what;
    // Other kinds leave Case::button at its default, which says nothing about them, so the button
    // is compared for presses and releases only.
    if (*c.kind == K::MouseDown || *c.kind == K::MouseUp) {
      EXPECT_EQ(event->button, c.button) << c.what;
    }
    // Compared for every translated event: mouse, finger and focus events must carry Key::Unknown.
    EXPECT_EQ(event->key, c.key) << c.what;
  }
  // Device 9 differs from the helper's default of 7, so the id has to come from the event itself.
  const auto touch = translateSdlEvent(finger(SDL_FINGERDOWN, big, 0.5f, 0.25f, 9), kHighDpi);
  EXPECT_EQ(touch->device, 9);
  EXPECT_EQ(touch->finger, big);
}

TEST(SdlTranslation, MouseLandsOnThePointsPixelsWithOriginBottomLeft) {
  // A point maps to the centre of its 2 x 2 pixel block, then y is flipped: x = (0 + 0.5) * 2 = 1
  // and y = 960 - (0 + 0.5) * 2 = 959.
  EXPECT_EQ(landsAt(mouseMotion(0, 0), kHighDpi), glm::vec2(1.0f, 959.0f));
  EXPECT_EQ(landsAt(mouseMotion(269, 479), kHighDpi), glm::vec2(539.0f, 1.0f));
  EXPECT_EQ(landsAt(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), kHighDpi), glm::vec2(21.0f, 919.0f));
  const Viewport plain{540, 960, 540, 960};
  // At scale 1 the half-point offset remains: 100 + 0.5 = 100.5 and 960 - 200.5 = 759.5.
  EXPECT_EQ(landsAt(mouseMotion(100, 200), plain), glm::vec2(100.5f, 759.5f));
}

TEST(SdlTranslation, TouchIsAShareOfTheDrawable) {
  // Fractions get no half-pixel offset, so the top-left corner lands exactly on the drawable's
  // edge, at y = 960.
  EXPECT_EQ(landsAt(finger(SDL_FINGERDOWN, 1, 0.0f, 0.0f), kHighDpi), glm::vec2(0.0f, 960.0f));
  // x = 0.5 * 540 = 270 and y = (1 - 0.25) * 960 = 720.
  EXPECT_EQ(landsAt(finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f), kHighDpi), glm::vec2(270.0f, 720.0f));
}

TEST(KeyMapping, BackKeyLettersDigitsArrowsAndZoomKeys) {
  // Several keycodes may share one Key, as Escape and the back key do; a keycode without a mapping
  // gives Key::Unknown.
  const std::pair<SDL_Keycode, Key> table[] = {
      {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_a, Key::A},   {SDLK_z, Key::Z},
      {SDLK_0, Key::Num0},        {SDLK_9, Key::Num9},         {SDLK_UP, Key::Up}, {SDLK_LEFT, Key::Left},
      {SDLK_KP_PLUS, Key::Plus},  {SDLK_EQUALS, Key::Plus},    {SDLK_MINUS, Key::Minus},
      {SDLK_RETURN, Key::Return}, {SDLK_F1, Key::Unknown},     {SDLK_LSHIFT, Key::Unknown},
  };
  for (auto [code, expected] : table) EXPECT_EQ(keyFromSdl(code), expected) << SDL_GetKeyName(code);
}

}  // namespace
}  // namespace pel::app
