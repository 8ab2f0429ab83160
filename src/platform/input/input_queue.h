// One input queue for every shell: the window's SDL events and the browser's
// DOM events both arrive here as neutral InputEvents, in the order the device
// reported them, and applyPending() turns them into the live frame the input
// facade copies at the next frame's input step (input().live() in the app).
//
// Positions are shares of the drawing surface from its top-left corner
// (0..1, y down, as both shells report them); applyPending() maps them onto
// the surface's pixels with the origin at the bottom-left, y up. A shell
// that means the centre of a device point adds half a point itself.
//
// The rules, the same for every shell:
//   - press first: a press whose release arrives before the next frame would
//     be invisible to the screens, so that release and every event after it
//     wait for the frame after (order is kept); each press is held for at
//     least one frame;
//   - a press that follows a release of the same button, key or finger
//     within one frame waits for the next frame, so the screens see the
//     release (a second click lands as a click, not as a button held
//     through); losing the focus waits the same way after a press;
//   - every motion sample in order: a finger's samples start with its down
//     position and add every motion, the mouse's start with a left press and
//     add every motion while the left button is held (input.h); a finger
//     that went down and moved before the frame saw it is still "began";
//   - finger ids: small and stable (finger_ids.h), free again once the frame
//     showed the finger's end; a move or lift of a finger that is not down is
//     ignored;
//   - the bound on a flood: a frame keeps at most PointerSamples::Capacity
//     samples a pointer (thinned evenly, the first and the latest kept), and
//     at most kMaxPending events wait; past that, every second waiting motion
//     is dropped (presses, releases and keys are kept, and so is the latest
//     position), and when only those are left the new event is dropped.
//   - losing the focus releases every key and mouse button.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <utility>

#include <glm/vec2.hpp>

#include "platform/input/finger_ids.h"
#include "platform/input/input.h"

namespace pel {

enum class InputEventKind {
  FingerDown, FingerMove, FingerUp, FingerCancel,
  MouseDown, MouseMove, MouseUp,
  KeyDown, KeyUp,
  FocusLost,
};

struct InputEvent {
  InputEventKind kind = InputEventKind::MouseMove;
  std::int64_t device = 0;  // fingers: the touch device, any number
  std::int64_t finger = 0;  // fingers: the shell's finger id, any number
  glm::dvec2 at{0.0};       // fingers and mouse: share of the surface, top-left origin
  int button = 0;           // mouse buttons: 0 left, 1 right, 2 middle; others are ignored
  Key key = Key::Unknown;

  static InputEvent fingerEvent(InputEventKind kind, std::int64_t device, std::int64_t finger, glm::dvec2 at);
  static InputEvent mouseEvent(InputEventKind kind, glm::dvec2 at, int button = 0);
  static InputEvent keyEvent(InputEventKind kind, Key key);
  static InputEvent focusLost();
};

class InputQueue {
 public:
  static constexpr std::size_t kMaxPending = 4096;

  // Keeps an event for the next applyPending (see the bound above).
  void push(const InputEvent& event);
  // Applies the waiting events to `live` up to the first that must wait for
  // the next frame; `surface` is the drawing surface's size in pixels.
  void applyPending(InputFrame& live, glm::vec2 surface);
  bool hasPending() const { return !pending_.empty(); }
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  using FingerKey = std::pair<std::int64_t, std::int64_t>;
  // False when the event must wait for the next frame.
  bool apply(const InputEvent& event, InputFrame& live, glm::vec2 surface);
  void thinMotion();

  std::deque<InputEvent> pending_;
  FingerIds fingers_;
  // What was pressed and released since the current frame began.
  std::set<int> buttonsPressed_;
  std::set<int> buttonsReleased_;
  std::set<Key> keysPressed_;
  std::set<Key> keysReleased_;
  std::set<FingerKey> fingersPressed_;
  std::set<FingerKey> fingersReleased_;
};

}  // namespace pel
