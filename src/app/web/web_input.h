// The browser's input events as the input queue's neutral events
// (platform/input/input_queue.h).
//
// The page's listeners (app/web/html5_input.h) hand each event over as a
// WebEvent: a Pointer Event of the canvas (every coalesced sample of a move
// one WebEvent of its own), or a key or focus event of the window. The queue
// holds the rules every shell shares; this translation only says what each
// event is:
//   - touch and pen pointers are fingers, named by the pointer id. Touches do
//     not move the mouse: the screens take touches themselves, and a finger
//     that also pressed the mouse would press a button twice;
//   - the mouse pointer is the mouse, its buttons by MouseEvent.button
//     (0 left, 1 middle, 2 right);
//   - keys: KeyboardEvent.key names (webKey), Escape for the back key and
//     the browser's back; losing the focus.
// Positions arrive in CSS pixels from the canvas's top-left corner with the
// canvas's CSS size; the share is the centre of the CSS pixel's area, so on a
// phone at three device pixels per CSS pixel a touch lands on the middle one.
#pragma once

#include <optional>
#include <string_view>

#include "platform/input/input.h"
#include "platform/input/input_queue.h"

namespace pel::app {

enum class WebEventKind { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, FocusLost };
enum class WebPointerType { Mouse, Touch, Pen };

struct WebEvent {
  WebEventKind kind = WebEventKind::PointerMove;
  WebPointerType pointer = WebPointerType::Mouse;
  long pointerId = 0;    // PointerEvent.pointerId
  double x = 0.0;        // CSS pixels from the canvas's top-left
  double y = 0.0;
  double width = 1.0;    // the canvas's size in CSS pixels
  double height = 1.0;
  int button = 0;        // mouse: MouseEvent.button
  Key key = Key::Unknown;
};

// The facade's key for a KeyboardEvent.key value; Key::Unknown for keys the
// app ignores (the browser keeps those).
Key webKey(std::string_view key);
// The neutral event for `event`, or none for one the app does not take.
std::optional<InputEvent> translateWebEvent(const WebEvent& event);

}  // namespace pel::app
