// clearScreenFirst() adds the render pass (render_pass::kClearScreen, before
// any other drawing) that clears the screen to opaque black, so a screen that
// draws nothing shows black rather than an old frame. The window, the
// headless run and the browser page share it.
#pragma once

namespace pel {
class Engine;
}

namespace pel::app {

void clearScreenFirst(Engine& engine);

}  // namespace pel::app
