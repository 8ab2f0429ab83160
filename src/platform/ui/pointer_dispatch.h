// Pointer dispatch: turns the input facade's mouse and touches of a frame
// into the UI's pointer events (pointer_events.h).
//
// Pointers: the mouse's left button (pointer -1) and every touch by finger
// id. A press (button down this frame, touch Began) picks the element under
// the pointer with the hit test and sends "down"; while held, a moved
// pointer sends "drag"; a release (button up, touch Ended) sends "up" and,
// over the same click object, "click"; a canceled touch, or one that
// vanished, sends "up" only. Handlers are remembered by component id, so one
// destroyed meanwhile is skipped.
#pragma once

namespace pel {

// Sends this frame's pointer events; later calls before the end of the same
// frame do nothing. Canvases call it from their frame tick.
void dispatchPointerEvents();
// Forgets every pressed pointer (the UI pass does it for a new engine).
void resetPointerDispatch();

}  // namespace pel
