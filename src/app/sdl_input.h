// SDL events onto the input facade's live state.
//
// The window loop hands every SDL event to push(); before each engine frame
// it calls applyPending(), which edits the live frame (input().live() in the
// app) that the facade copies at the frame's input step:
//   - mouse: position and the left, right and middle buttons (touches also
//     move SDL's synthesized mouse, as a phone engine simulates the mouse
//     with the first finger);
//   - touches: small stable finger ids (app/finger_ids.h), began / moved /
//     ended phases; a finger that began and moved before the frame saw it is
//     still "began";
//   - keys: Escape (and the Android back key) as Key::Escape, letters, digits,
//     arrows, return, space, backspace, plus and minus; key repeats are
//     ignored; losing the window's focus releases every key and button.
// Positions are drawable pixels with the origin at the bottom-left, y up: a
// mouse event names a window point (top-left origin, in points), which maps
// to the centre of that point's area in the drawable.
// A press whose release arrives before the next frame would be invisible to
// the screens, so that release and every event after it wait for the frame
// after: each press is held for at least one frame, and order is kept. The
// same holds for a release followed by a new press of the same button or
// key: the press waits, so the screens see the release (a second click
// lands as a click, not as a button held through).
// Motion samples (input.h): every finger motion adds the touch's position to
// its samples, a finger down starts them with its position; every mouse
// motion while the left button is held adds the mouse position, a left
// button down adds the press position. The facade clears them each frame.
#pragma once

#include <deque>
#include <set>
#include <utility>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "app/finger_ids.h"
#include "platform/input/input.h"

namespace pel::app {

// Window size in points and drawable size in pixels.
struct Viewport {
  int windowWidth = 1;
  int windowHeight = 1;
  int drawableWidth = 1;
  int drawableHeight = 1;
};

// Screen position of the window point (x, y).
glm::vec2 mouseToScreen(int x, int y, const Viewport& viewport);
// Screen position of a touch at (x, y) in 0..1 of the window, top-left origin.
glm::vec2 touchToScreen(float x, float y, const Viewport& viewport);
// The facade's key for an SDL key code; Key::Unknown for keys the app ignores.
Key keyFromSdl(SDL_Keycode code);

class SdlInput {
 public:
  // Keeps an input event for the next applyPending (others are ignored).
  void push(const SDL_Event& event);
  // Applies the kept events to `live` as described above.
  void applyPending(InputFrame& live, const Viewport& viewport);
  bool hasPending() const { return !pending_.empty(); }

 private:
  // False when the event must wait for the next frame.
  bool apply(const SDL_Event& event, InputFrame& live, const Viewport& viewport);

  std::deque<SDL_Event> pending_;
  FingerIds fingers_;
  // What was pressed and released since the last frame began.
  std::set<int> buttonsPressed_;
  std::set<int> buttonsReleased_;
  std::set<Key> keysPressed_;
  std::set<Key> keysReleased_;
  std::set<std::pair<std::int64_t, std::int64_t>> fingersPressed_;
};

}  // namespace pel::app
