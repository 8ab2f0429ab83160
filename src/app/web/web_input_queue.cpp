/*
 * Applies queued browser events to the live input in order, one pass per applyPending() call.
 * apply() returns false for a release whose press came in the same pass; the event then stays at
 * the front, and it and everything behind it wait for the next call. A tap whose press and release
 * are queued together is therefore held for one pass instead of vanishing. The pressed sets
 * remember what went down in the current pass.
 */
#include "app/web/web_input_queue.h"

#include <algorithm>

namespace pel::app {
namespace {
// Touch identifiers come from one device.
constexpr std::int64_t kTouchDevice = 0;

// The DOM counts left, middle, right, while mouseHeld has right at 1 and middle at 2. Other
// buttons give -1, which changes no held state.
int buttonIndex(int domButton) {
  switch (domButton) {
    case 0: return 0;
    case 2: return 1;
    case 1: return 2;
    default: return -1;
  }
}

Touch* findTouch(InputFrame& live, int id) {
  for (Touch& t : live.touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}
}  // namespace

// Scales to drawable pixels, aims at the middle of the CSS pixel and flips y to count from the
// bottom. With a 400x300 CSS canvas drawn at 800x600, (10, 20) becomes (21, 559). The lower bound
// on the divisor avoids dividing by zero for a canvas without size.
glm::vec2 cssToScreen(double x, double y, const CanvasSize& size) {
  const double sx = size.drawableWidth / std::max(1e-9, size.cssWidth);
  const double sy = size.drawableHeight / std::max(1e-9, size.cssHeight);
  return {static_cast<float>(x * sx + 0.5 * sx), static_cast<float>(size.drawableHeight - (y * sy + 0.5 * sy))};
}

Key webKey(std::string_view key) {
  // Relies on the letters and the digits being consecutive in Key, so "c" is Key::A + 2. Both
  // cases give the same key, so a release matches its press even if Shift changed in between.
  if (key.size() == 1) {
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
    if (c == ' ') return Key::Space;
    if (c == '+' || c == '=') return Key::Plus;
    if (c == '-') return Key::Minus;
    return Key::Unknown;
  }
  if (key == "Escape" || key == "GoBack" || key == "BrowserBack") return Key::Escape;
  if (key == "Enter") return Key::Return;
  if (key == "Backspace") return Key::Backspace;
  if (key == "ArrowUp") return Key::Up;
  if (key == "ArrowDown") return Key::Down;
  if (key == "ArrowLeft") return Key::Left;
  if (key == "ArrowRight") return Key::Right;
  return Key::Unknown;
}

void WebInputQueue::pushBack() {
  push({WebEventKind::KeyDown, 0, 0.0, 0.0, 0, Key::Escape});
  push({WebEventKind::KeyUp, 0, 0.0, 0.0, 0, Key::Escape});
}

void WebInputQueue::applyPending(InputFrame& live, const CanvasSize& size) {
  // Starting with empty sets lets a release held back by the previous pass go through now.
  buttonsPressed_.clear();
  keysPressed_.clear();
  fingersPressed_.clear();
  while (!pending_.empty() && apply(pending_.front(), live, size)) pending_.pop_front();
}

bool WebInputQueue::apply(const WebEvent& e, InputFrame& live, const CanvasSize& size) {
  switch (e.kind) {
    case WebEventKind::TouchStart: {
      const int id = fingers_.assign(kTouchDevice, e.finger, live.touches);
      const glm::vec2 at = cssToScreen(e.x, e.y, size);
      // A finger that is already listed is restarted in place, so no id appears twice.
      if (Touch* t = findTouch(live, id)) *t = {id, TouchPhase::Began, at};
      else live.touches.push_back({id, TouchPhase::Began, at});
      fingersPressed_.insert(e.finger);
      return true;
    }
    case WebEventKind::TouchMove: {
      auto id = fingers_.find(kTouchDevice, e.finger);
      if (Touch* t = id ? findTouch(live, *id) : nullptr) {
        t->position = cssToScreen(e.x, e.y, size);
        // Began must survive a move in the same pass, or the frame would never see the touch
        // start.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      }
      return true;
    }
    case WebEventKind::TouchEnd:
    case WebEventKind::TouchCancel: {
      // Checked before anything changes, because this event will be applied again from the start.
      if (fingersPressed_.count(e.finger)) return false;
      auto id = fingers_.find(kTouchDevice, e.finger);
      if (Touch* t = id ? findTouch(live, *id) : nullptr) {
        t->position = cssToScreen(e.x, e.y, size);
        t->phase = e.kind == WebEventKind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      }
      // Frees only the finger's id; the ended touch stays in live.touches for the frame to see.
      fingers_.release(kTouchDevice, e.finger);
      return true;
    }
    case WebEventKind::MouseMove:
      live.mousePosition = cssToScreen(e.x, e.y, size);
      return true;
    case WebEventKind::MouseDown:
    case WebEventKind::MouseUp: {
      const int b = buttonIndex(e.button);
      const bool down = e.kind == WebEventKind::MouseDown;
      if (!down && buttonsPressed_.count(b)) return false;
      live.mousePosition = cssToScreen(e.x, e.y, size);
      if (b >= 0) {
        live.mouseHeld[static_cast<size_t>(b)] = down;
        if (down) buttonsPressed_.insert(b);
      }
      return true;
    }
    case WebEventKind::KeyDown:
      live.keysHeld.insert(e.key);
      keysPressed_.insert(e.key);
      return true;
    case WebEventKind::KeyUp:
      if (keysPressed_.count(e.key)) return false;
      live.keysHeld.erase(e.key);
      return true;
    case WebEventKind::FocusLost:
      // Clearing now would wipe out a press that no frame has seen yet, so the focus loss waits
      // like a release.
      if (!buttonsPressed_.empty() || !keysPressed_.empty()) return false;
      live.keysHeld.clear();
      live.mouseHeld = {false, false, false};
      return true;
  }
  return true;
}

}  // namespace pel::app
