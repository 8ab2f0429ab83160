// Frame pacing for the window: when the next frame is due and how much clock
// time it covers, from a monotonic time in seconds the caller reads.
//
// Frames are due every 1/fps seconds on a fixed grid, so short waits do not
// add up to drift; after a stall longer than one period the grid restarts at
// the stall's end instead of running frames back to back to catch up. A
// frame rate of 0 or less (the engine's "as fast as the display allows")
// paces at 60 frames per second, since a window without vertical sync would
// otherwise spin. The delta handed to the engine is the real time since the
// previous frame, capped so that one stall does not become one huge step.
// Time the loop spends idle by choice (nothing to draw: idleFrom()) is not a
// stall: it counts in full, so a timer the loop slept towards is due in the
// frame that wakes for it.
#pragma once

namespace pel::app {

class FramePacer {
 public:
  static constexpr double kMaxDelta = 0.25;
  static constexpr int kFallbackFps = 60;

  // Seconds to wait from `now` until the next frame is due (0 when due).
  double secondsUntilDue(double now, int fps) const;
  // Marks a frame as started at `now`; returns its delta in seconds (the
  // first frame gets one period).
  double startFrame(double now, int fps);
  // Marks the loop as idle from `now` until the next startFrame (the first
  // call of an idle spell counts).
  void idleFrom(double now);
  // When the last frame started (0 before the first).
  double lastStart() const { return last_; }

  static double period(int fps) { return 1.0 / (fps > 0 ? fps : kFallbackFps); }

 private:
  bool started_ = false;
  double due_ = 0.0;
  double last_ = 0.0;
  bool idle_ = false;
  double idleFrom_ = 0.0;
};

}  // namespace pel::app
