// The page's input listeners feeding the app's InputQueue.
//
// attach() listens to the canvas's Pointer Events (pointerdown, pointermove,
// pointerup, pointercancel) and to key and focus events of the window, and
// hands each to the queue through the browser translation
// (app/web/web_input.h). A pointer move hands over every sample the browser
// coalesced into it (PointerEvent.getCoalescedEvents(), where the browser has
// it), in order, so a fast finger keeps every position a phone reports, not
// one a frame. The mouse pointer's buttons are read from PointerEvent.buttons,
// so a second button pressed while one is held is a press too; the mouse
// pointer is captured while a button is held, so its release counts
// wherever it happens. The canvas's CSS (touch-action: none) keeps the
// browser from scrolling or zooming under a finger; key events are taken
// from the browser only for the keys the app uses, so its shortcuts keep
// working. The browser's back button reaches the app as the back key: the
// page keeps one history entry of its own, and going back over it pushes
// Escape and puts the entry back (the page's start-up script calls
// pelloria_web_back). After every event it pushed, the listeners call `wake`
// (the frame loop sleeps while nothing happens).
#pragma once

#include <functional>
#include <string>

#include "platform/input/input_queue.h"

namespace pel::app {

// Starts the listeners; `queue` must outlive the page. False after an error
// line when the page has no such canvas or no Pointer Events.
bool attachHtml5Input(const std::string& canvasSelector, InputQueue& queue, std::function<void()> wake);

}  // namespace pel::app
