/*
 * Buffers device events and folds them into the live frame once per frame, stopping where a
 * further event would hide a press or a release from that frame. The pressed and released sets
 * remember what this pass has already changed; an event that contradicts them stays at the front
 * of the queue, and everything behind it waits too, which preserves order. Finger events also pass
 * through an id table that maps a device and finger pair to the id used in the frame's touches.
 */
#include "platform/input/input_queue.h"

#include <utility>

namespace pel {
namespace {
Touch* findTouch(InputFrame& live, int id) {
  for (Touch& t : live.touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}

bool isMotion(const InputEvent& e) { return e.kind == InputEventKind::FingerMove || e.kind == InputEventKind::MouseMove; }

// Flips y and scales in double before narrowing to float. On an 800 by 600 surface, share (0.25,
// 0.25) becomes (200, 450).
glm::vec2 toScreen(glm::dvec2 share, glm::vec2 surface) {
  return {static_cast<float>(share.x * static_cast<double>(surface.x)),
          static_cast<float>((1.0 - share.y) * static_cast<double>(surface.y))};
}
}  // namespace

InputEvent InputEvent::fingerEvent(InputEventKind kind, std::int64_t device, std::int64_t finger, glm::dvec2 at) {
  InputEvent e;
  e.kind = kind;
  e.device = device;
  e.finger = finger;
  e.at = at;
  return e;
}

InputEvent InputEvent::mouseEvent(InputEventKind kind, glm::dvec2 at, int button) {
  InputEvent e;
  e.kind = kind;
  e.at = at;
  e.button = button;
  return e;
}

InputEvent InputEvent::keyEvent(InputEventKind kind, Key key) {
  InputEvent e;
  e.kind = kind;
  e.key = key;
  return e;
}

InputEvent InputEvent::focusLost() {
  InputEvent e;
  e.kind = InputEventKind::FocusLost;
  return e;
}

void InputQueue::push(const InputEvent& event) {
  if (pending_.size() >= kMaxPending) thinMotion();
  // Still full when thinning found no motion it could drop; the new event is then lost.
  if (pending_.size() >= kMaxPending) return;
  pending_.push_back(event);
}

void InputQueue::thinMotion() {
  // Every second motion goes; the last one of the queue stays, so the
  // pointer ends where the device last reported it.
  std::size_t lastMotion = pending_.size();
  // Finds the last motion of any kind; without one the index stays at the queue's size and matches
  // nothing.
  for (std::size_t i = 0; i < pending_.size(); ++i)
    if (isMotion(pending_[i])) lastMotion = i;
  std::deque<InputEvent> kept;
  bool drop = false;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    // The toggle flips only for motions other than the last, so other events don't disturb the
    // alternation. Of five motions, the first and third go; the second, fourth and fifth stay.
    if (isMotion(pending_[i]) && i != lastMotion && (drop = !drop)) continue;
    kept.push_back(pending_[i]);
  }
  pending_ = std::move(kept);
}

void InputQueue::applyPending(InputFrame& live, glm::vec2 surface) {
  // The sets cover one pass, so this is meant to run once per frame: a second call before the
  // frame is taken would forget the presses and let their releases through.
  buttonsPressed_.clear();
  buttonsReleased_.clear();
  keysPressed_.clear();
  keysReleased_.clear();
  fingersPressed_.clear();
  fingersReleased_.clear();
  while (!pending_.empty() && apply(pending_.front(), live, surface)) pending_.pop_front();
}

bool InputQueue::apply(const InputEvent& e, InputFrame& live, glm::vec2 surface) {
  switch (e.kind) {
    case InputEventKind::FingerDown: {
      const FingerKey key{e.device, e.finger};
      // The same finger lifted in this pass, and its ended touch must be shown before a new one
      // begins.
      if (fingersReleased_.count(key)) return false;
      const int id = fingers_.assign(key.first, key.second, live.touches);
      const glm::vec2 at = toScreen(e.at, surface);
      Touch* t = findTouch(live, id);
      if (!t) t = &live.touches.emplace_back();
      *t = {id, TouchPhase::Began, at, {}};
      t->samples.add(at);
      fingersPressed_.insert(key);
      return true;
    }
    case InputEventKind::FingerMove: {
      const auto id = fingers_.find(e.device, e.finger);
      if (Touch* t = id ? findTouch(live, *id) : nullptr) {
        t->position = toScreen(e.at, surface);
        t->samples.add(t->position);
        // A touch that began in this frame keeps that phase, otherwise its start would never be
        // reported.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      }
      return true;
    }
    case InputEventKind::FingerUp:
    case InputEventKind::FingerCancel: {
      const FingerKey key{e.device, e.finger};
      if (fingersPressed_.count(key)) return false;
      const auto id = fingers_.find(key.first, key.second);
      // An unknown finger's lift counts as handled; returning false would block the queue for
      // good.
      if (!id) return true;
      if (Touch* t = findTouch(live, *id)) {
        t->position = toScreen(e.at, surface);
        t->phase = e.kind == InputEventKind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
      }
      // Frees the id mapping only; the touch itself stays in the live frame with its final phase
      // until the facade settles it.
      fingers_.release(key.first, key.second);
      fingersReleased_.insert(key);
      return true;
    }
    case InputEventKind::MouseMove:
      live.mousePosition = toScreen(e.at, surface);
      if (live.mouseHeld[0]) live.mouseSamples.add(live.mousePosition);
      return true;
    case InputEventKind::MouseDown:
    case InputEventKind::MouseUp: {
      const bool down = e.kind == InputEventKind::MouseDown;
      // Other buttons still update the mouse position but touch neither the held state nor the
      // sets, which also keeps the array index in range.
      const bool known = e.button >= 0 && e.button < 3;
      if (known && !down && buttonsPressed_.count(e.button)) return false;
      if (known && down && buttonsReleased_.count(e.button)) return false;
      live.mousePosition = toScreen(e.at, surface);
      if (known) {
        live.mouseHeld[static_cast<std::size_t>(e.button)] = down;
        (down ? buttonsPressed_ : buttonsReleased_).insert(e.button);
      }
      if (down && e.button == 0) live.mouseSamples.add(live.mousePosition);
      return true;
    }
    case InputEventKind::KeyDown:
      if (keysReleased_.count(e.key)) return false;
      live.keysHeld.insert(e.key);
      keysPressed_.insert(e.key);
      return true;
    case InputEventKind::KeyUp:
      if (keysPressed_.count(e.key)) return false;
      live.keysHeld.erase(e.key);
      keysReleased_.insert(e.key);
      return true;
    case InputEventKind::FocusLost:
      if (!buttonsPressed_.empty() || !keysPressed_.empty()) return false;
      // Recorded as releases, so a press of the same key or button later in this pass waits and
      // the loss of focus shows as an up edge.
      for (Key k : live.keysHeld) keysReleased_.insert(k);
      live.keysHeld.clear();
      for (int b = 0; b < 3; ++b)
        if (live.mouseHeld[static_cast<std::size_t>(b)]) buttonsReleased_.insert(b);
      live.mouseHeld = {false, false, false};
      return true;
  }
  return true;
}

}  // namespace pel
