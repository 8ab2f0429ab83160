// When a shell that draws on demand runs its next frame.
//
// secondsToNextFrame() gives the wait from `now` (the pacer's clock) before
// the next frame: 0 when one is due now. A frame is wanted when the shell has
// a reason of its own (`asked`: an event arrived, input waits for the next
// frame, the screen changed size), when a finger, a mouse button or a key is
// held, when the last frame the engine ran still showed one (so the frame in
// which nothing is held runs too: the screens that wait for "no finger down"
// before a new press counts, such as the gallery's swipe, or for the end of a
// stroke, such as the time-lapse, see it before the next press), or when the
// engine needs a frame at once (Engine::nextFrameDue); the
// wait is then the pacer's wait for the frame grid. Otherwise the loop is
// idle from `now` (FramePacer::idleFrom) and the wait runs to the engine's
// next due time (a timed wait, a delayed call, a frame asked for later), at
// least to the grid, or is kForever when nothing is due: only an event can
// bring the next frame then.
#pragma once

namespace pel {
class Engine;
struct InputFrame;
}  // namespace pel

namespace pel::app {

class FramePacer;

inline constexpr double kForever = -1.0;

// Whether a finger, a mouse button or a key is held.
bool inputHeld(const InputFrame& live);

double secondsToNextFrame(const Engine& engine, FramePacer& pacer, double now, bool asked);

}  // namespace pel::app
