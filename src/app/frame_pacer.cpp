/*
 * Keeps due times on a grid and splits the time since the previous frame into a busy part, capped
 * at kMaxDelta, and an idle part that counts in full.
 */
#include "app/frame_pacer.h"

#include <algorithm>

namespace pel::app {

double FramePacer::secondsUntilDue(double now, int fps) const {
  if (!started_) return 0.0;
  return std::max(0.0, due_ - now);
}

double FramePacer::startFrame(double now, int fps) {
  const double p = period(fps);
  if (!started_) {
    started_ = true;
    last_ = now;
    due_ = now + p;
    return p;
  }
  const double busyUntil = idle_ ? std::min(idleFrom_, now) : now;
  // Busy for 0.4 s, then idle for 2 s: 0.25 + 2 = 2.25.
  const double delta = std::clamp(busyUntil - last_, 0.0, kMaxDelta) + (now - busyUntil);
  idle_ = false;
  last_ = now;
  due_ += p;
  if (due_ <= now) due_ = now + p;  // fell behind by a period or more: restart the grid
  return delta;
}

void FramePacer::idleFrom(double now) {
  if (idle_ || !started_) return;
  idle_ = true;
  idleFrom_ = now;
}

}  // namespace pel::app
