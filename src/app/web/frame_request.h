// A frame asked for from outside a frame (a picture the page decoded for the
// player): the engine is asked for one (Engine::requestFrame) and the
// browser's frame loop, asleep or not, runs it soon (web_app.cpp).
#pragma once

namespace pel::app {

void requestFrame();

}  // namespace pel::app
