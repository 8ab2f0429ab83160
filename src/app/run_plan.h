// What one run of the frame loop does besides running frames: when it stops,
// the recorded input it feeds, the screenshots it takes.
#pragma once

#include <cstdint>
#include <optional>

#include "app/screenshots.h"
#include "platform/input/session.h"

namespace pel {
class Engine;
class GraphicsContext;
}  // namespace pel

namespace pel::app {

// The info line written once the first frame is on the screen (start-up
// measurements wait for it).
inline constexpr const char* kFirstFrameLine = "app: first frame shown";

struct RunPlan {
  std::optional<std::int64_t> frames;  // stop after this many frames
  Session replay;                      // input fed frame by frame from the first frame
  ScreenshotSchedule* screenshots = nullptr;

  // Queues the replayed input of frame `frame` into the input facade, if the
  // session reaches that far; returns the step to run it with: the recorded
  // step, or `fallback` when there is none.
  double feed(std::int64_t frame, double fallback) const;
  // Whether `framesRun` frames complete the run (a run without a frame count
  // ends with its replay when `endWithReplay`).
  bool done(std::int64_t framesRun, bool endWithReplay) const;
};

// Runs headless frames with a fixed step of 1/60 s (or the replay's steps)
// until the plan is done; the device counts as having a touch screen when
// the replay holds touches. Returns false when the run failed.
bool runHeadless(Engine& engine, GraphicsContext& context, const RunPlan& plan);

}  // namespace pel::app
