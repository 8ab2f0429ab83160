// The page's input callbacks (emscripten/html5.h) feeding a WebInputQueue.
//
// attach() registers touch and mouse callbacks on the canvas and key and
// focus callbacks on the window. Touch callbacks prevent the browser's own
// handling (scrolling, zooming, the mouse events it would make up from the
// touch); key callbacks only for the keys the app takes, so the browser's
// shortcuts keep working. The browser's back button reaches the app as the
// back key: the page keeps one history entry of its own, and going back
// over it pushes Escape and puts the entry back (the page's start-up
// script calls pelloria_web_back). After every event it pushed, the
// callbacks call `wake` (the frame loop sleeps while nothing happens).
#pragma once

#include <functional>
#include <string>

#include "app/web/web_input_queue.h"

namespace pel::app {

// Registers the callbacks; `queue` must outlive the page. False after an
// error line when the canvas takes no callbacks.
bool attachHtml5Input(const std::string& canvasSelector, WebInputQueue& queue, std::function<void()> wake);

}  // namespace pel::app
