/*
 * Translates SDL events into the neutral events of the input queue, without keeping any state
 * between calls. Mouse points are turned into shares of the window with the viewport passed in,
 * while finger positions go through as SDL gives them. An event without a counterpart yields
 * nullopt.
 */
#include "app/sdl_input.h"

#include <algorithm>

namespace pel::app {
namespace {
// The order differs from SDL's, which counts the middle button before the right one. Further
// buttons still become mouse events, carrying -1.
int buttonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

InputEvent finger(InputEventKind kind, const SDL_TouchFingerEvent& f) {
  return InputEvent::fingerEvent(kind, f.touchId, f.fingerId, {static_cast<double>(f.x), static_cast<double>(f.y)});
}
}  // namespace

glm::dvec2 mouseShare(int x, int y, const Viewport& v) {
  // The half picks the middle of the point: in a window 200 points wide, x = 0 gives 0.0025 and x
  // = 199 gives 0.9975. A size of 0 counts as 1, which avoids a division by zero.
  return {(static_cast<double>(x) + 0.5) / static_cast<double>(std::max(1, v.windowWidth)),
          (static_cast<double>(y) + 0.5) / static_cast<double>(std::max(1, v.windowHeight))};
}

Key keyFromSdl(SDL_Keycode code) {
  // Relies on the letters, and below the digits, being consecutive in Key: SDLK_c lies 2 past
  // SDLK_a and becomes Key::A + 2.
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    // SDL's key code ignores Shift, so on layouts where plus is the shifted equals key it arrives
    // as SDLK_EQUALS.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return Key::Minus;
    default: return Key::Unknown;
  }
}

std::optional<InputEvent> translateSdlEvent(const SDL_Event& e, const Viewport& viewport) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      return InputEvent::mouseEvent(InputEventKind::MouseMove, mouseShare(e.motion.x, e.motion.y, viewport));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return InputEvent::mouseEvent(e.type == SDL_MOUSEBUTTONDOWN ? InputEventKind::MouseDown : InputEventKind::MouseUp,
                                    mouseShare(e.button.x, e.button.y, viewport), buttonIndex(e.button.button));
    case SDL_FINGERDOWN: return finger(InputEventKind::FingerDown, e.tfinger);
    case SDL_FINGERMOTION: return finger(InputEventKind::FingerMove, e.tfinger);
    case SDL_FINGERUP: return finger(InputEventKind::FingerUp, e.tfinger);
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key key = keyFromSdl(e.key.keysym.sym);
      if (e.key.repeat || key == Key::Unknown) return std::nullopt;
      return InputEvent::keyEvent(e.type == SDL_KEYDOWN ? InputEventKind::KeyDown : InputEventKind::KeyUp, key);
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return InputEvent::focusLost();
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace pel::app
