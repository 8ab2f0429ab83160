#include "app/run_plan.h"

#include "platform/log/log.h"
#include "platform/render/graphics_context.h"
#include "platform/render/sprite.h"
#include "platform/runtime/engine.h"

namespace pel::app {

double RunPlan::feed(std::int64_t frame, double fallback) const {
  if (frame < 0 || frame >= static_cast<std::int64_t>(replay.frames.size())) return fallback;
  const SessionFrame& f = replay.frames[static_cast<std::size_t>(frame)];
  input().queue(f.input);
  // A recorded step of zero or less is replaced too.
  return f.dt > 0.0 ? f.dt : fallback;
}

bool RunPlan::done(std::int64_t framesRun, bool endWithReplay) const {
  // The frame count wins over the replay's length: with 100 recorded frames, a count of 30 cuts
  // the replay short.
  if (frames) return framesRun >= *frames;
  return endWithReplay && framesRun >= static_cast<std::int64_t>(replay.frames.size());
}

bool runHeadless(Engine& engine, GraphicsContext& context, const RunPlan& plan) {
  constexpr double kStep = 1.0 / 60.0;
  // A replay of touches plays on a device that has a touch screen.
  bool touches = false;
  for (const SessionFrame& f : plan.replay.frames) touches = touches || !f.input.touches.empty();
  input().setTouchSupported(touches);
  for (std::int64_t run = 0; !plan.done(run, true); ++run) {
    if (plan.screenshots) plan.screenshots->beforeFrame(engine);
    engine.runFrame(plan.feed(run, kStep));
    context.present();
    if (run == 0) log::info(kFirstFrameLine);
    Sprite::prefetchDeferred();  // what this frame did not need decodes on the workers now
  }
  return !(plan.screenshots && plan.screenshots->failed());
}

}  // namespace pel::app
