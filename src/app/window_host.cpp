#include "app/window_host.h"

#include <cmath>

#include "app/sdl_window.h"

namespace pel::app {

double SdlWindowHost::now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool SdlWindowHost::waitEvent(SDL_Event& event, double seconds) {
  if (seconds < 0.0) return SDL_WaitEvent(&event) != 0;
  // Rounded up, so a wait for a due time never ends before it.
  return SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(seconds * 1000.0))) != 0;
}

void SdlWindowHost::present() { window_.present(); }
const Viewport& SdlWindowHost::viewport() const { return window_.viewport(); }
void SdlWindowHost::refreshSize() { window_.refreshSize(); }

}  // namespace pel::app
