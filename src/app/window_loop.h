// The window's frame loop.
//
// Runs frames only when something can have changed, at most at the engine's
// target frame rate (app/frame_pacer.h):
//   - an event arrived (input, the window shown, exposed or resized: a few
//     frames then, as the surface may take the new size only at a later
//     swap), or input waits for the next frame (platform/input/input_queue.h);
//   - a finger, a mouse button or a key is held, or was in the last frame
//     (app/frame_demand.h);
//   - the engine needs a frame now (a screen load, a task waiting for a frame
//     or a condition, a pass that asked for one: Engine::nextFrameDue).
// Otherwise the loop sleeps in the event wait until the engine's next due
// time (a timed wait, a delayed call, a report of the ad service), or until
// an event when nothing is due. The time slept counts in full in the next
// frame's delta. A run with a frame count, a replay or screenshots steps
// every frame, as a headless run does.
// Before each frame the SDL events that arrived are applied to the input
// facade's live state; a replayed session, when given, supplies the input of
// the first frames instead. After each frame the host shows it. The loop
// ends when the window is closed (or the process is asked to quit) or when
// the plan's frame count is reached.
#pragma once

#include "app/run_plan.h"
#include "app/window_host.h"

namespace pel::app {

// False when the run failed (a screenshot could not be written).
bool runWindow(Engine& engine, WindowHost& host, const RunPlan& plan);

}  // namespace pel::app
