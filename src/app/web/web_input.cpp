/*
 * Turns one browser event into at most one neutral input event and keeps no state between calls.
 * Key names are mapped to keys first, and the translation then sorts by kind: key and focus events
 * return early, and what remains is a pointer event, split into mouse or finger with its position
 * as a share of the canvas.
 */
#include "app/web/web_input.h"

#include <algorithm>

namespace pel::app {
namespace {
// Pointer ids are unique across the page's pointers: one device for all.
constexpr std::int64_t kPointerDevice = 0;

// The DOM numbers the middle button 1 and the right one 2; here they swap, so right is 1 and
// middle is 2. Further buttons give -1.
int buttonIndex(int domButton) {
  switch (domButton) {
    case 0: return 0;
    case 2: return 1;
    case 1: return 2;
    default: return -1;
  }
}

// On a canvas 400 wide, x = 0 gives 0.00125 and x = 399 gives 0.99875. The lower bound on the size
// avoids a division by zero; y still counts from the top.
glm::dvec2 share(const WebEvent& e) {
  return {(e.x + 0.5) / std::max(1e-9, e.width), (e.y + 0.5) / std::max(1e-9, e.height)};
}
}  // namespace

Key webKey(std::string_view key) {
  if (key.size() == 1) {
    const char c = key[0];
    // Relies on the letter keys being consecutive in Key: 'c' gives Key::A + 2. Both cases map to
    // the same key, so Shift pressed or let go between press and release does not change it.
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

std::optional<InputEvent> translateWebEvent(const WebEvent& e) {
  switch (e.kind) {
    case WebEventKind::KeyDown:
    case WebEventKind::KeyUp:
      if (e.key == Key::Unknown) return std::nullopt;
      return InputEvent::keyEvent(e.kind == WebEventKind::KeyDown ? InputEventKind::KeyDown : InputEventKind::KeyUp, e.key);
    case WebEventKind::FocusLost:
      return InputEvent::focusLost();
    default:
      break;
  }
  if (e.pointer == WebPointerType::Mouse) {
    switch (e.kind) {
      case WebEventKind::PointerDown: return InputEvent::mouseEvent(InputEventKind::MouseDown, share(e), buttonIndex(e.button));
      case WebEventKind::PointerUp:
      // A cancelled mouse pointer ends as a release, while fingers keep a cancel of their own.
      case WebEventKind::PointerCancel: return InputEvent::mouseEvent(InputEventKind::MouseUp, share(e), buttonIndex(e.button));
      default: return InputEvent::mouseEvent(InputEventKind::MouseMove, share(e));
    }
  }
  // Only pointer kinds get this far, so the last branch can only be a move.
  const InputEventKind kind = e.kind == WebEventKind::PointerDown   ? InputEventKind::FingerDown
                              : e.kind == WebEventKind::PointerUp   ? InputEventKind::FingerUp
                              : e.kind == WebEventKind::PointerCancel ? InputEventKind::FingerCancel
                                                                      : InputEventKind::FingerMove;
  return InputEvent::fingerEvent(kind, kPointerDevice, e.pointerId, share(e));
}

}  // namespace pel::app
