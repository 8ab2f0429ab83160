// Input facade: what the device reports in the current frame.
//
// Once per frame (the engine's input step) the facade takes the next frame
// of input from its source: a frame queued by a test or a replayed session,
// or the live state the app shell keeps up to date. A frame holds the full
// state: the touches with their phases, the mouse position and held buttons,
// the held keys. "Down" and "up" this frame are derived by comparing with
// the previous frame. When no new frame is given the previous one repeats
// with ended touches gone and the rest stationary.
//
// Positions are screen pixels, origin bottom-left, y up.
//
// Motion samples: besides the state at the end of the frame, a frame keeps
// per pointer the positions it passed through since the previous frame, in
// order (PointerSamples, bounded): for a touch, its begin position first in
// the frame it began, then one position per motion; for the mouse, the
// positions while the left button was held, the press position first in the
// frame of the press. A source that reports no samples leaves the lists
// empty; samplesOf() then stands in the frame's position alone, so frames
// without samples read as one sample per pointer and frame.
//
// isPointerOverUI asks the UI hit test installed by the UI toolkit; with none
// installed it answers false.
//
// While the input is captured (a full-screen ad owns the screen) the touch,
// mouse-button, key and UI-hit queries answer as if no pointer were there and
// no key held; frame() still holds the full device state for the capturer and
// for recorders.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/pointer_samples.h"

namespace pel {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  Touch() = default;
  Touch(int id, TouchPhase touchPhase, glm::vec2 at, PointerSamples path = {})
      : fingerId(id), phase(touchPhase), position(at), samples(path) {}

  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};
  PointerSamples samples;  // positions since the previous frame (see above)
};

enum class Key {
  Unknown, Escape, Return, Space, Backspace, Up, Down, Left, Right, Plus, Minus,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
};
// "escape", "a", "up", … for the recorded-session format; Unknown for others.
const char* keyName(Key key);
Key keyFromName(const std::string& name);

// One frame of device state.
struct InputFrame {
  std::vector<Touch> touches;
  glm::vec2 mousePosition{0.0f};
  std::array<bool, 3> mouseHeld{false, false, false};  // left, right, middle
  PointerSamples mouseSamples;  // positions with the left button held (see above)
  std::set<Key> keysHeld;
};

// The touch's samples of the frame, or its position alone when it has none.
PointerSamples samplesOf(const Touch& touch);

class Input {
 public:
  // The input of the frame now running.
  const std::vector<Touch>& touches() const { return captured_ ? noTouches_ : frame_.touches; }
  int touchCount() const { return static_cast<int>(touches().size()); }
  const Touch& touch(int index) const { return touches().at(static_cast<size_t>(index)); }
  glm::vec2 mousePosition() const { return frame_.mousePosition; }
  // The mouse's samples of the frame (none while input is captured), or
  // its position alone when the left button is held and none were reported.
  PointerSamples mouseSamples() const;
  bool mouseButton(int button) const;
  bool mouseButtonDown(int button) const;
  bool mouseButtonUp(int button) const;
  bool key(Key k) const { return !captured_ && frame_.keysHeld.count(k) != 0; }
  bool keyDown(Key k) const { return key(k) && !previous_.keysHeld.count(k); }
  bool keyUp(Key k) const { return !captured_ && !frame_.keysHeld.count(k) && previous_.keysHeld.count(k); }
  bool touchSupported() const { return touchSupported_; }
  void setTouchSupported(bool supported) { touchSupported_ = supported; }

  // Whether the pointer (-1 for the mouse, else a finger id) is over a UI
  // element that takes hits.
  bool isPointerOverUI(int pointerId = -1) const;
  void setUiHitTest(std::function<bool(int pointerId)> test) { uiHitTest_ = std::move(test); }

  // Takes the pointer and the keys away from the app's screens (true) or
  // gives them back.
  void setInputCaptured(bool captured) { captured_ = captured; }
  bool inputCaptured() const { return captured_; }

  // Sources. queue() appends frames to play one per frame; live() is the
  // state the app shell edits and the facade copies when the queue is empty.
  void queue(InputFrame frame) { queued_.push_back(std::move(frame)); }
  InputFrame& live() { return live_; }
  void setLiveMode(bool live) { liveMode_ = live; }
  bool hasQueued() const { return !queued_.empty(); }

  // Who has a use for the back key. A screen component that does something
  // with it registers, while it lives, a question that answers whether it
  // has a use for it now; backKeyWanted() is true when one answers yes. The
  // browser shell asks after each frame and keeps a history entry of its
  // own only while it is yes, so that where the app has no use for the key
  // the browser's back button leaves the page.
  void addBackKeyUser(const void* user, std::function<bool()> wantsBack) { backUsers_[user] = std::move(wantsBack); }
  void removeBackKeyUser(const void* user) { backUsers_.erase(user); }
  bool backKeyWanted() const;

  // Moves to the next frame (the engine's input step).
  void poll();
  // Called with each frame once it is current (session recording).
  void setFrameObserver(std::function<void(const InputFrame&)> observer) { observer_ = std::move(observer); }
  const InputFrame& frame() const { return frame_; }
  // Forgets every state, queued frame and hook.
  void reset();

 private:
  static InputFrame settled(const InputFrame& f);
  InputFrame frame_;
  InputFrame previous_;
  InputFrame live_;
  bool liveMode_ = false;
  std::deque<InputFrame> queued_;
  bool touchSupported_ = false;
  bool captured_ = false;
  std::map<const void*, std::function<bool()>> backUsers_;
  std::vector<Touch> noTouches_;
  std::function<bool(int)> uiHitTest_;
  std::function<void(const InputFrame&)> observer_;
};

// The app's input facade.
Input& input();

}  // namespace pel

namespace pel {
class Engine;
// Makes the engine's input step poll the app's facade.
void attachInput(Engine& engine);
}  // namespace pel
