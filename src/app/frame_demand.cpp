/*
 * Turns the reasons for a frame into a wait: a reason to draw now gives the pacer's grid wait, and
 * otherwise the engine's due time is carried over to the pacer's clock.
 */
#include "app/frame_demand.h"

#include <algorithm>
#include <iterator>

#include "app/frame_pacer.h"
#include "platform/input/input.h"
#include "platform/runtime/engine.h"

namespace pel::app {

bool inputHeld(const InputFrame& live) {
  return !live.touches.empty() || std::any_of(std::begin(live.mouseHeld), std::end(live.mouseHeld), [](bool b) { return b; }) ||
         !live.keysHeld.empty();
}

double secondsToNextFrame(const Engine& engine, FramePacer& pacer, double now, bool asked) {
  const double wait = pacer.secondsUntilDue(now, engine.targetFrameRate());
  if (asked || inputHeld(input().live()) || inputHeld(input().frame()) || engine.nextFrameDue() <= engine.time())
    return wait;
  pacer.idleFrom(now);
  // With lastStart() 10.0, time() 3.0, due 5.0 and now 10.5, the wait is 10.0 + 2.0 - 10.5 = 1.5
  // seconds, unless the grid wait is longer.
  const double due = engine.nextFrameDue();
  if (due == Engine::kNever) return kForever;
  // The clock stood at time() when the last frame started.
  return std::max(wait, pacer.lastStart() + (due - engine.time()) - now);
}

}  // namespace pel::app
