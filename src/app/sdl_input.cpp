/*
 * Queues SDL events as they arrive and replays them onto the live input frame once per engine
 * frame. push() filters, applyPending() works from the front of the queue, and apply() edits the
 * frame or refuses an event that must wait. The pressed and released sets remember what this frame
 * has already seen, and it is on them that a refusal is decided. The helpers at the top convert
 * buttons, positions and keys.
 */
#include "app/sdl_input.h"

#include <algorithm>

namespace pel::app {
namespace {
// These are the indexes into mouseHeld; -1 marks a button that has no slot there.
int buttonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

Touch* findTouch(InputFrame& live, int id) {
  for (Touch& t : live.touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}
}  // namespace

// The half point picks the centre of the point's area, and subtracting from the height turns y
// upwards. With a 540x960 window on a 1080x1920 drawable, point (0, 0) maps to (1, 1919).
glm::vec2 mouseToScreen(int x, int y, const Viewport& v) {
  // max() avoids dividing by zero when the window reports no size.
  const float sx = static_cast<float>(v.drawableWidth) / static_cast<float>(std::max(1, v.windowWidth));
  const float sy = static_cast<float>(v.drawableHeight) / static_cast<float>(std::max(1, v.windowHeight));
  return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(v.drawableHeight) - (static_cast<float>(y) + 0.5f) * sy};
}

// Touch positions are already fractions of the window, so only the drawable size matters: (0.25,
// 0.25) on 1080x1920 gives (270, 1440).
glm::vec2 touchToScreen(float x, float y, const Viewport& v) {
  return {x * static_cast<float>(v.drawableWidth), (1.0f - y) * static_cast<float>(v.drawableHeight)};
}

Key keyFromSdl(SDL_Keycode code) {
  // Relies on Key holding A to Z, and Num0 to Num9 below, as unbroken runs in the same order as
  // SDL's codes.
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
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return Key::Minus;
    default: return Key::Unknown;
  }
}

void SdlInput::push(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      pending_.push_back(event);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Dropping repeats here keeps a held key from counting as a new press.
      if (!event.key.repeat && keyFromSdl(event.key.keysym.sym) != Key::Unknown) pending_.push_back(event);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pending_.push_back(event);
      break;
    default:
      break;
  }
}

void SdlInput::applyPending(InputFrame& live, const Viewport& viewport) {
  // Emptying the sets first means that an event held back last time finds nothing to wait for, so
  // the queue moves on every frame. The loop then stops at the first refusal and leaves that event
  // and all later ones queued, which keeps their order.
  buttonsPressed_.clear();
  buttonsReleased_.clear();
  keysPressed_.clear();
  keysReleased_.clear();
  fingersPressed_.clear();
  while (!pending_.empty() && apply(pending_.front(), live, viewport)) pending_.pop_front();
}

bool SdlInput::apply(const SDL_Event& e, InputFrame& live, const Viewport& viewport) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      live.mousePosition = mouseToScreen(e.motion.x, e.motion.y, viewport);
      if (live.mouseHeld[0]) live.mouseSamples.add(live.mousePosition);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int b = buttonIndex(e.button.button);
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // A release waits for the frame after its press, and a press for the
      // frame after a release, so every press and release is seen.
      if (!down && buttonsPressed_.count(b)) return false;
      if (down && buttonsReleased_.count(b)) return false;
      // Reached only once the event is accepted, so a waiting click does not move the mouse early.
      // Other buttons still update the position but change no held state.
      live.mousePosition = mouseToScreen(e.button.x, e.button.y, viewport);
      if (b >= 0) {
        live.mouseHeld[static_cast<size_t>(b)] = down;
        (down ? buttonsPressed_ : buttonsReleased_).insert(b);
      }
      if (down && b == 0) live.mouseSamples.add(live.mousePosition);
      return true;
    }
    case SDL_FINGERDOWN: {
      const std::pair<std::int64_t, std::int64_t> key{e.tfinger.touchId, e.tfinger.fingerId};
      const int id = fingers_.assign(key.first, key.second, live.touches);
      const glm::vec2 at = touchToScreen(e.tfinger.x, e.tfinger.y, viewport);
      Touch* t = findTouch(live, id);
      // Reuses the touch that already has this id, so that the list does not hold two with the
      // same one.
      if (!t) t = &live.touches.emplace_back();
      *t = {id, TouchPhase::Began, at, {}};
      t->samples.add(at);
      // Stores SDL's own pair of ids, which is what the finger-up event is checked against.
      fingersPressed_.insert(key);
      return true;
    }
    case SDL_FINGERMOTION: {
      auto id = fingers_.find(e.tfinger.touchId, e.tfinger.fingerId);
      Touch* t = id ? findTouch(live, *id) : nullptr;
      // Motion of a finger with no live touch is dropped.
      if (t) {
        t->position = touchToScreen(e.tfinger.x, e.tfinger.y, viewport);
        t->samples.add(t->position);
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      }
      return true;
    }
    case SDL_FINGERUP: {
      const std::pair<std::int64_t, std::int64_t> key{e.tfinger.touchId, e.tfinger.fingerId};
      // The finger went down in this same frame, so its end waits for the next.
      if (fingersPressed_.count(key)) return false;
      auto id = fingers_.find(key.first, key.second);
      if (Touch* t = id ? findTouch(live, *id) : nullptr) {
        t->position = touchToScreen(e.tfinger.x, e.tfinger.y, viewport);
        t->phase = TouchPhase::Ended;
      }
      // Ends the id's assignment only; the touch itself stays in live.touches as Ended.
      fingers_.release(key.first, key.second);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key k = keyFromSdl(e.key.keysym.sym);
      if (e.type == SDL_KEYUP) {
        if (keysPressed_.count(k)) return false;
        live.keysHeld.erase(k);
        keysReleased_.insert(k);
      } else {
        if (keysReleased_.count(k)) return false;
        live.keysHeld.insert(k);
        keysPressed_.insert(k);
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      // push() keeps only focus loss among window events. It waits like a release would, so a
      // press made in this frame is still seen.
      if (!buttonsPressed_.empty() || !keysPressed_.empty()) return false;
      live.keysHeld.clear();
      // Records the forced releases, so a new press of the same button waits for the next frame.
      for (int b = 0; b < 3; ++b)
        if (live.mouseHeld[static_cast<size_t>(b)]) buttonsReleased_.insert(b);
      live.mouseHeld = {false, false, false};
      return true;
    default:
      return true;
  }
}

}  // namespace pel::app
