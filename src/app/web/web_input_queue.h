// Browser input events onto the input facade's live state.
//
// The page's event callbacks (app/web/html5_input.h) turn DOM events into
// WebEvents and push() them; before each engine frame applyPending() edits
// the live frame the facade copies at the frame's input step, with the same
// rules as the desktop window:
//   - touches: small stable finger ids (app/finger_ids.h) from the browser's
//     touch identifiers, began / moved / ended / canceled phases; a finger
//     that began and moved before the frame saw it is still "began". Touches
//     do not move the mouse: the screens take touches themselves, and a
//     finger that also pressed the mouse would press a button twice;
//   - mouse: position and the left, right and middle buttons;
//   - keys: KeyboardEvent.key names (webKey), Escape for the back key and
//     the browser's back; losing the focus releases every key and button.
// Positions arrive in CSS pixels from the canvas's top-left corner and become
// drawable pixels with the origin at the bottom-left, y up: the centre of
// the CSS pixel's area, so on a phone at three device pixels per CSS pixel a
// touch lands on the middle one.
// A press whose release arrives before the next frame would be invisible to
// the screens, so that release and every event after it wait for the frame
// after: each press is held for at least one frame, and order is kept.
#pragma once

#include <deque>
#include <set>
#include <string_view>

#include <glm/vec2.hpp>

#include "app/finger_ids.h"
#include "platform/input/input.h"
#include "platform/render/web/canvas_context.h"

namespace pel::app {

enum class WebEventKind { TouchStart, TouchMove, TouchEnd, TouchCancel, MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, FocusLost };

struct WebEvent {
  WebEventKind kind = WebEventKind::MouseMove;
  long finger = 0;      // touches: the browser's touch identifier
  double x = 0.0;       // touches and mouse: CSS pixels from the canvas's top-left
  double y = 0.0;
  int button = 0;       // mouse: MouseEvent.button (0 left, 1 middle, 2 right)
  Key key = Key::Unknown;
};

// Screen position of the CSS point (x, y) of the canvas.
glm::vec2 cssToScreen(double x, double y, const CanvasSize& size);
// The facade's key for a KeyboardEvent.key value; Key::Unknown for keys the
// app ignores (the browser keeps those).
Key webKey(std::string_view key);

class WebInputQueue {
 public:
  void push(const WebEvent& event) { pending_.push_back(event); }
  // The browser's back: a press and a release of Escape.
  void pushBack();
  void applyPending(InputFrame& live, const CanvasSize& size);
  bool hasPending() const { return !pending_.empty(); }

 private:
  // False when the event must wait for the next frame.
  bool apply(const WebEvent& event, InputFrame& live, const CanvasSize& size);

  std::deque<WebEvent> pending_;
  FingerIds fingers_;
  std::set<int> buttonsPressed_;
  std::set<Key> keysPressed_;
  std::set<long> fingersPressed_;
};

}  // namespace pel::app
