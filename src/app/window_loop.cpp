#include "app/window_loop.h"

#include <cmath>

#include "app/frame_pacer.h"
#include "platform/input/input.h"
#include "platform/runtime/engine.h"

namespace pel::app {
namespace {
double seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

bool runWindow(Engine& engine, SdlWindow& window, const RunPlan& plan) {
  SdlInput mapper;
  FramePacer pacer;
  input().setLiveMode(true);
  input().setTouchSupported(SDL_GetNumTouchDevices() > 0);
  bool quit = false;
  auto handle = [&](const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
      quit = true;
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      window.refreshSize();
    } else if (e.type == SDL_FINGERDOWN) {
      input().setTouchSupported(true);
    }
    mapper.push(e);
  };

  for (std::int64_t run = 0; !quit && !plan.done(run, false);) {
    SDL_Event e;
    const double wait = pacer.secondsUntilDue(seconds(), engine.targetFrameRate());
    if (wait > 0.0) {
      if (SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait * 1000.0)))) handle(e);
      while (SDL_PollEvent(&e)) handle(e);
      continue;
    }
    while (SDL_PollEvent(&e)) handle(e);
    if (quit) break;
    const double delta = pacer.startFrame(seconds(), engine.targetFrameRate());
    mapper.applyPending(input().live(), window.viewport());
    if (plan.screenshots) plan.screenshots->beforeFrame(engine);
    engine.runFrame(plan.feed(run, delta));
    window.present();
    ++run;
  }
  return !(plan.screenshots && plan.screenshots->failed());
}

}  // namespace pel::app
