/*
 * Keeps the current and the previous frame of device input and answers queries by comparing the
 * two. poll() moves both on by one step, so a press or release edge lasts until the next poll. The
 * same frame feeds the queries and the observer, whether it came from the queue, the live state or
 * a repeat of the last one. Capture masks the answers and leaves the stored frames alone.
 */
#include "platform/input/input.h"

#include <string>

namespace pel {
namespace {
struct KeyName {
  Key key;
  const char* name;
};
constexpr KeyName kKeyNames[] = {
    {Key::Escape, "escape"}, {Key::Return, "return"}, {Key::Space, "space"}, {Key::Backspace, "backspace"},
    {Key::Up, "up"},         {Key::Down, "down"},     {Key::Left, "left"},   {Key::Right, "right"},
    {Key::Plus, "plus"},     {Key::Minus, "minus"},   {Key::A, "a"},         {Key::B, "b"},
    {Key::C, "c"},           {Key::D, "d"},           {Key::E, "e"},         {Key::F, "f"},
    {Key::G, "g"},           {Key::H, "h"},           {Key::I, "i"},         {Key::J, "j"},
    {Key::K, "k"},           {Key::L, "l"},           {Key::M, "m"},         {Key::N, "n"},
    {Key::O, "o"},           {Key::P, "p"},           {Key::Q, "q"},         {Key::R, "r"},
    {Key::S, "s"},           {Key::T, "t"},           {Key::U, "u"},         {Key::V, "v"},
    {Key::W, "w"},           {Key::X, "x"},           {Key::Y, "y"},         {Key::Z, "z"},
    {Key::Num0, "0"},        {Key::Num1, "1"},        {Key::Num2, "2"},      {Key::Num3, "3"},
    {Key::Num4, "4"},        {Key::Num5, "5"},        {Key::Num6, "6"},      {Key::Num7, "7"},
    {Key::Num8, "8"},        {Key::Num9, "9"},
};
}  // namespace

const char* keyName(Key key) {
  for (const auto& k : kKeyNames)
    if (k.key == key) return k.name;
  return "unknown";
}

Key keyFromName(const std::string& name) {
  for (const auto& k : kKeyNames)
    if (name == k.name) return k.key;
  return Key::Unknown;
}

bool Input::mouseButton(int button) const {
  return !captured_ && button >= 0 && button < 3 && frame_.mouseHeld[static_cast<size_t>(button)];
}
// The edge compares device frames, not earlier answers: a button pressed during capture and still
// held when capture ends gives no down edge if the previous frame held it too.
bool Input::mouseButtonDown(int button) const {
  return mouseButton(button) && !previous_.mouseHeld[static_cast<size_t>(button)];
}
bool Input::mouseButtonUp(int button) const {
  return !captured_ && button >= 0 && button < 3 && !frame_.mouseHeld[static_cast<size_t>(button)] &&
         previous_.mouseHeld[static_cast<size_t>(button)];
}

PointerSamples samplesOf(const Touch& touch) {
  if (!touch.samples.empty()) return touch.samples;
  PointerSamples one;
  one.add(touch.position);
  return one;
}

// With the left button up the list is returned as it is, so the frame of a release can still carry
// its samples; the lone position stands in only while the button is held.
PointerSamples Input::mouseSamples() const {
  if (captured_) return {};
  if (!frame_.mouseSamples.empty() || !frame_.mouseHeld[0]) return frame_.mouseSamples;
  PointerSamples one;
  one.add(frame_.mousePosition);
  return one;
}

bool Input::isPointerOverUI(int pointerId) const {
  return (!captured_ && uiHitTest_) ? uiHitTest_(pointerId) : false;
}

InputFrame Input::settled(const InputFrame& f) {
  InputFrame next = f;
  std::erase_if(next.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  // Samples describe movement within one frame, so a repeated frame must not carry them again.
  for (Touch& t : next.touches) {
    t.phase = TouchPhase::Stationary;
    t.samples.clear();
  }
  next.mouseSamples.clear();
  return next;
}

void Input::poll() {
  // Must come before frame_ changes, or every edge query would compare a frame with itself.
  previous_ = frame_;
  if (!queued_.empty()) {
    frame_ = std::move(queued_.front());
    queued_.pop_front();
  } else if (liveMode_) {
    frame_ = live_;
    // Settled only after the copy, so an ended touch is seen in one frame and is then gone from
    // the live state.
    live_ = settled(live_);
  } else {
    frame_ = settled(frame_);
  }
  if (observer_) observer_(frame_);
}

void Input::reset() {
  frame_ = {};
  previous_ = {};
  live_ = {};
  queued_.clear();
  liveMode_ = false;
  captured_ = false;
  backUsers_.clear();
  uiHitTest_ = nullptr;
  observer_ = nullptr;
}

bool Input::backKeyWanted() const {
  for (const auto& [user, wantsBack] : backUsers_)
    if (wantsBack()) return true;
  return false;
}

Input& input() {
  static Input facade;
  return facade;
}

}  // namespace pel

#include "platform/runtime/engine.h"

namespace pel {
void attachInput(Engine& engine) {
  engine.setInputPoll([] { input().poll(); });
}
}  // namespace pel
