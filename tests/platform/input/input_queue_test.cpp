// The input queue's rules, the same for every shell: one table of cases, each
// a list of event batches (one batch pushed before each frame) and the frames
// the input facade then sees, written out as text; then the bounds.
#include "platform/input/input_queue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace pel {
namespace {

// A 100 x 200 pixel surface: a share (x, y) lands on (100 x, 200 (1 - y)).
const glm::vec2 kSurface{100.0f, 200.0f};

using K = InputEventKind;
// The device defaults to 1; the table passes another (8) where it checks that fingers of two
// devices get separate small ids.
InputEvent down(std::int64_t finger, double x, double y, std::int64_t device = 1) {
  return InputEvent::fingerEvent(K::FingerDown, device, finger, {x, y});
}
InputEvent move(std::int64_t finger, double x, double y, std::int64_t device = 1) {
  return InputEvent::fingerEvent(K::FingerMove, device, finger, {x, y});
}
InputEvent up(std::int64_t finger, double x, double y, std::int64_t device = 1) {
  return InputEvent::fingerEvent(K::FingerUp, device, finger, {x, y});
}
InputEvent cancel(std::int64_t finger, double x, double y) {
  return InputEvent::fingerEvent(K::FingerCancel, 1, finger, {x, y});
}
// Buttons 0, 1 and 2 are left, right and middle, the order in which describe() names them; the
// table also passes 7 as an unknown one.
InputEvent press(double x, double y, int button = 0) { return InputEvent::mouseEvent(K::MouseDown, {x, y}, button); }
InputEvent release(double x, double y, int button = 0) { return InputEvent::mouseEvent(K::MouseUp, {x, y}, button); }
InputEvent mouseTo(double x, double y) { return InputEvent::mouseEvent(K::MouseMove, {x, y}); }
InputEvent keyDown(Key k) { return InputEvent::keyEvent(K::KeyDown, k); }
InputEvent keyUp(Key k) { return InputEvent::keyEvent(K::KeyUp, k); }

// A stream prints six significant digits and drops trailing zeros, so a tiny rounding error in
// share times surface size does not show: 0.3 of 100 reads "30", and the expected texts can be
// whole numbers.
std::string point(glm::vec2 p) {
  std::ostringstream out;
  out << p.x << "," << p.y;
  return out.str();
}
// The leading space lets describe() append the result directly. Without samples nothing is
// written, so a missing "path" in an expected text asserts that the frame held none.
std::string path(const PointerSamples& samples) {
  if (samples.empty()) return "";
  std::string out = " path";
  for (glm::vec2 p : samples) out += " " + point(p);
  return out;
}
const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  return "?";
}

// A frame as text: "touch ID PHASE X,Y [path ...]; ... mouse X,Y [LRM] [path ...] key NAME ...".
std::string describe(const InputFrame& f) {
  std::string out;
  // Touches are written in the order the frame holds them, not sorted by id, so that order is
  // tested too: a finger that reuses id 0 is expected after touches 1 and 2.
  for (const Touch& t : f.touches)
    out += "touch " + std::to_string(t.fingerId) + " " + phaseName(t.phase) + " " + point(t.position) + path(t.samples) + "; ";
  // The mouse is written even when nothing happened, so an idle frame still has a text, "mouse
  // 0,0".
  out += "mouse " + point(f.mousePosition);
  const char names[] = {'L', 'R', 'M'};
  std::string held;
  for (int b = 0; b < 3; ++b)
    if (f.mouseHeld[static_cast<size_t>(b)]) held += names[b];
  if (!held.empty()) out += " " + held;
  out += path(f.mouseSamples);
  for (Key k : f.keysHeld) out += std::string(" key ") + keyName(k);
  return out;
}

struct Case {
  const char* name;
  std::vector<std::vector<InputEvent>> batches;  // batch i is pushed before frame i
  // May be longer than batches: a tap pushed as one batch needs three frames, for began, ended and
  // gone.
  std::vector<std::string> frames;               // what each frame holds
};

// Runs the batches through a queue into a live facade, a frame each, until
// every batch was pushed and the queue is empty (at least as many frames as
// the case expects).
std::vector<std::string> play(const Case& c) {
  InputQueue queue;
  Input in;
  in.setLiveMode(true);
  std::vector<std::string> seen;
  // Running on while events are pending makes a queue that spreads them over too many frames
  // return a longer list, which then differs from the expected one.
  for (size_t i = 0; i < c.frames.size() || i < c.batches.size() || queue.hasPending(); ++i) {
    if (i < c.batches.size())
      for (const InputEvent& e : c.batches[i]) queue.push(e);
    // The order matters: the queue writes into the live state, poll() takes the frame from it, and
    // only then is the frame described.
    queue.applyPending(in.live(), kSurface);
    in.poll();
    seen.push_back(describe(in.frame()));
    // Stops a queue that never empties. The 51 frames returned are more than any case expects, so
    // the test fails instead of hanging.
    if (seen.size() > 50) break;
  }
  return seen;
}

// An event that would hide an earlier one waits for a later frame, and those behind it wait too.
// In the two clicks case, seven events take six frames: press, release, press, release with key
// down, key up, key down.
const Case kCases[] = {
    {"a tap within one frame begins, then ends",
     {{down(9, 0.25, 0.5), up(9, 0.25, 0.5)}},
     {"touch 0 began 25,100 path 25,100; mouse 0,0", "touch 0 ended 25,100; mouse 0,0", "mouse 0,0"}},
    {"press first: a finger that moved before the frame saw it is still began, its samples from the press",
     {{down(9, 0.1, 0.5), move(9, 0.2, 0.5), move(9, 0.3, 0.5)}},
     {"touch 0 began 30,100 path 10,100 20,100 30,100; mouse 0,0"}},
    {"every motion sample in order, across frames, and the moves before a lift",
     {{down(9, 0.1, 0.5)}, {}, {move(9, 0.2, 0.5), move(9, 0.3, 0.25)}, {move(9, 0.4, 0.25), up(9, 0.4, 0.25)}},
     {"touch 0 began 10,100 path 10,100; mouse 0,0", "touch 0 stationary 10,100; mouse 0,0",
      "touch 0 moved 30,150 path 20,100 30,150; mouse 0,0", "touch 0 ended 40,150 path 40,150; mouse 0,0",
      "mouse 0,0"}},
    {"a finger pressed again within the frame of its release waits for the next frame",
     {{down(9, 0.1, 0.5)}, {up(9, 0.1, 0.5), down(9, 0.5, 0.5)}},
     {"touch 0 began 10,100 path 10,100; mouse 0,0", "touch 0 ended 10,100; mouse 0,0",
      "touch 0 began 50,100 path 50,100; mouse 0,0"}},
    {"finger ids are small, from any device, and a new finger does not take the id of one ending in its frame",
     {{down(1000, 0.1, 0.1), down(5, 0.2, 0.2, 8)}, {up(1000, 0.1, 0.1), down(2000, 0.3, 0.3)}, {}, {down(3000, 0.4, 0.4)}},
     {"touch 0 began 10,180 path 10,180; touch 1 began 20,160 path 20,160; mouse 0,0",
      "touch 0 ended 10,180; touch 1 stationary 20,160; touch 2 began 30,140 path 30,140; mouse 0,0",
      "touch 1 stationary 20,160; touch 2 stationary 30,140; mouse 0,0",
      "touch 1 stationary 20,160; touch 2 stationary 30,140; touch 0 began 40,120 path 40,120; mouse 0,0"}},
    {"a canceled finger ends canceled; moves and lifts of fingers not down are ignored",
     {{move(4, 0.5, 0.5), up(4, 0.5, 0.5), down(9, 0.1, 0.5)}, {cancel(9, 0.2, 0.5)}},
     {"touch 0 began 10,100 path 10,100; mouse 0,0", "touch 0 canceled 20,100; mouse 0,0", "mouse 0,0"}},
    {"a click within one frame is held for a frame; what follows the release keeps its order",
     {{mouseTo(0.1, 0.5), press(0.1, 0.5), release(0.1, 0.5), keyDown(Key::Escape)}},
     {"mouse 10,100 L path 10,100", "mouse 10,100 key escape"}},
    {"two clicks within one frame are two clicks, a key tapped twice two taps",
     {{press(0.1, 0.5), release(0.1, 0.5), press(0.9, 0.5), release(0.9, 0.5), keyDown(Key::A), keyUp(Key::A),
       keyDown(Key::A)}},
     {"mouse 10,100 L path 10,100", "mouse 10,100", "mouse 90,100 L path 90,100", "mouse 90,100 key a", "mouse 90,100",
      "mouse 90,100 key a"}},
    {"mouse samples: motion only while the left button is held, the press first",
     {{mouseTo(0.05, 0.5), press(0.1, 0.5), mouseTo(0.2, 0.5), mouseTo(0.3, 0.5)},
      {},
      {mouseTo(0.4, 0.5), release(0.4, 0.5), mouseTo(0.6, 0.5)}},
     {"mouse 30,100 L path 10,100 20,100 30,100", "mouse 30,100 L", "mouse 60,100 path 40,100"}},
    {"right and middle buttons are held without samples; unknown buttons only move the mouse",
     {{press(0.5, 0.5, 1), press(0.5, 0.5, 2), press(0.2, 0.5, 7)}, {release(0.5, 0.5, 1)}},
     {"mouse 20,100 RM", "mouse 50,100 M"}},
    {"losing the focus releases keys and buttons, after the frame of a press",
     {{keyDown(Key::Left), press(0.5, 0.5), InputEvent::focusLost()}},
     {"mouse 50,100 L path 50,100 key left", "mouse 50,100"}},
};

// Comparing whole lists also checks the number of frames. A failing case prints its name and the
// remaining ones still run.
TEST(InputQueue, TableOfCases) {
  for (const Case& c : kCases) EXPECT_EQ(play(c), c.frames) << c.name;
}

TEST(InputQueue, AFloodOfMotionWithinOneFrameKeepsBoundedSamples) {
  InputQueue queue;
  InputFrame live;
  queue.push(down(4, 0.0, 0.5));
  // The x shares rise from 0.001 to 1, so every sample has its own place and a swapped or repeated
  // one can be told.
  for (int i = 1; i <= 1000; ++i) queue.push(move(4, i / 1000.0, 0.5));
  queue.applyPending(live, kSurface);
  ASSERT_EQ(live.touches.size(), 1u);
  const PointerSamples& samples = live.touches[0].samples;
  EXPECT_LE(samples.size(), PointerSamples::Capacity);
  // Keeping just the first and last sample would pass the other checks; this one demands that a
  // good part of the path survives.
  EXPECT_GT(samples.size(), PointerSamples::Capacity / 2);
  EXPECT_EQ(samples[0], glm::vec2(0, 100)) << "the press stays first";
  EXPECT_EQ(samples.back(), glm::vec2(100, 100)) << "the latest stays last";
  for (size_t i = 1; i < samples.size(); ++i) EXPECT_GT(samples[i].x, samples[i - 1].x) << "in order";
}

TEST(InputQueue, AFloodWhileNoFrameRunsIsBoundedAndKeepsPressesAndTheLatestPosition) {
  // A page that runs no frames (hidden, stalled) while a finger keeps moving
  // and clicks go on.
  InputQueue queue;
  queue.push(down(4, 0.0, 0.5));
  for (int i = 1; i <= 100000; ++i) {
    queue.push(move(4, i / 100000.0, 0.5));
    // True ten times, at 10000, 20000 and so on up to 100000, which gives the ten clicks counted
    // below.
    if (i % 10000 == 0) {
      queue.push(press(0.5, 0.5));
      queue.push(release(0.5, 0.5));
    }
  }
  // Differs from the loop's last move, which ends at pixel (100, 100), so a queue that dropped
  // this newest event would be noticed.
  queue.push(move(4, 0.75, 0.25));
  // Checked before any frame has drained the queue, so push() alone must keep the bound.
  EXPECT_LE(queue.pendingCount(), InputQueue::kMaxPending);

  Input in;
  in.setLiveMode(true);
  int clicks = 0;
  // A click takes two frames, one for the press and one for the release, so ten need about twenty;
  // the limit of 100 only prevents a hang.
  for (int frame = 0; frame < 100 && queue.hasPending(); ++frame) {
    queue.applyPending(in.live(), kSurface);
    in.poll();
    // Adds at most one per frame, so two clicks merged into one frame would come up short.
    clicks += in.mouseButtonDown(0) ? 1 : 0;
  }
  // Shows that the loop ended because the queue ran empty, not at its frame limit.
  EXPECT_FALSE(queue.hasPending());
  EXPECT_EQ(clicks, 10) << "every click is kept";
  // The finger was never lifted, so it must still be there; the check also guards the access to
  // touch 0 below.
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).position, glm::vec2(75, 150)) << "the finger ends where it was last reported";
}

}  // namespace
}  // namespace pel
