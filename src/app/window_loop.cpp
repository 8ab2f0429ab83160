#include "app/window_loop.h"

#include <algorithm>

#include "app/frame_demand.h"
#include "app/frame_pacer.h"
#include "app/picture_import.h"
#include "app/run_plan.h"
#include "platform/input/input.h"
#include "platform/input/input_queue.h"
#include "platform/log/log.h"
#include "platform/render/sprite.h"
#include "platform/runtime/engine.h"

namespace pel::app {
namespace {
// Whether an event can change what the screen shows.
bool wakes(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_WINDOWEVENT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      return true;
    default:
      return false;
  }
}

// Frames drawn after a window event: the window system may hand the new size
// to the drawing surface only at a later swap, so one frame can show the old
// layout.
constexpr int kSettleFrames = 3;

bool stepsEveryFrame(const RunPlan& plan) {
  return plan.frames || !plan.replay.frames.empty() || (plan.screenshots && plan.screenshots->scheduled());
}
}  // namespace

bool runWindow(Engine& engine, WindowHost& host, const RunPlan& plan) {
  InputQueue queue;
  FramePacer pacer;
  input().setLiveMode(true);
  input().setTouchSupported(host.hasTouchDevice());
  const bool everyFrame = stepsEveryFrame(plan);
  bool quit = false;
  bool woken = true;  // the first frame is always drawn
  int settling = kSettleFrames;
  auto handle = [&](const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
      quit = true;
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      host.refreshSize();
    } else if (e.type == SDL_FINGERDOWN) {
      input().setTouchSupported(true);
    } else if (e.type == SDL_DROPFILE && e.drop.file) {
      // A picture dropped on the window: the gallery makes a card of it.
      importPictureFile(e.drop.file);
      SDL_free(e.drop.file);
      woken = true;
    }
    woken = woken || wakes(e);
    if (e.type == SDL_WINDOWEVENT) settling = kSettleFrames;
    if (const auto event = translateSdlEvent(e, host.viewport())) queue.push(*event);
  };

  for (std::int64_t run = 0; !quit && !plan.done(run, false);) {
    const double now = host.now();
    const bool asked = everyFrame || woken || settling > 0 || queue.hasPending();
    const double wait = secondsToNextFrame(engine, pacer, now, asked);
    SDL_Event e;
    if (wait > 0.0 || wait == kForever) {
      if (host.waitEvent(e, wait)) handle(e);
      while (host.pollEvent(e)) handle(e);
      continue;
    }
    while (host.pollEvent(e)) handle(e);
    if (quit) break;
    woken = false;
    settling = std::max(0, settling - 1);
    const double delta = pacer.startFrame(host.now(), engine.targetFrameRate());
    queue.applyPending(input().live(), host.viewport().drawable());
    if (plan.screenshots) plan.screenshots->beforeFrame(engine);
    engine.runFrame(plan.feed(run, delta));
    host.present();
    if (run == 0) log::info(kFirstFrameLine);
    Sprite::prefetchDeferred();  // what this frame did not need decodes on the workers now
    ++run;
  }
  return !(plan.screenshots && plan.screenshots->failed());
}

}  // namespace pel::app
