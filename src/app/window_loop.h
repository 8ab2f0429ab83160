// The window's frame loop.
//
// Runs frames at the engine's target frame rate (app/frame_pacer.h), waiting
// for SDL events between frames instead of spinning. Before each frame the
// SDL events that arrived are applied to the input facade's live state
// (app/sdl_input.h); a replayed session, when given, supplies the input of
// the first frames instead. After each frame the window shows it. The loop
// ends when the window is closed (or the process is asked to quit) or when
// the plan's frame count is reached.
#pragma once

#include "app/run_plan.h"
#include "app/sdl_window.h"

namespace pel::app {

// False when the run failed (a screenshot could not be written).
bool runWindow(Engine& engine, SdlWindow& window, const RunPlan& plan);

}  // namespace pel::app
