// SDL events as the input queue's neutral events (platform/input/input_queue.h).
//
// The window loop translates every SDL event and pushes what comes out into
// its InputQueue; the queue holds the rules every shell shares (press first,
// the one-frame hold, finger ids, motion samples, the bound). Translated:
//   - mouse motion and the left, right and middle buttons (touches also
//     move SDL's synthesized mouse, as a phone engine simulates the mouse
//     with the first finger);
//   - finger down, motion and up, named by SDL's touch device and finger id;
//   - keys: Escape (and the Android back key) as Key::Escape, letters, digits,
//     arrows, return, space, backspace, plus and minus; key repeats and other
//     keys are left out;
//   - losing the window's focus.
// A mouse event names a window point (top-left origin, in points): its share
// of the window is the centre of that point's area. A touch's position is
// already a share of the window.
#pragma once

#include <optional>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/input/input.h"
#include "platform/input/input_queue.h"

namespace pel::app {

// Window size in points and drawable size in pixels.
struct Viewport {
  int windowWidth = 1;
  int windowHeight = 1;
  int drawableWidth = 1;
  int drawableHeight = 1;

  // The drawable's size, the surface the queue maps shares onto.
  glm::vec2 drawable() const { return {static_cast<float>(drawableWidth), static_cast<float>(drawableHeight)}; }
};

// Share of the window of the window point (x, y): the centre of its area.
glm::dvec2 mouseShare(int x, int y, const Viewport& viewport);
// The facade's key for an SDL key code; Key::Unknown for keys the app ignores.
Key keyFromSdl(SDL_Keycode code);
// The neutral event for `event`, or none for an event the app does not take.
std::optional<InputEvent> translateSdlEvent(const SDL_Event& event, const Viewport& viewport);

}  // namespace pel::app
