/*
 * Opens the window in a fixed order: display check, SDL video, GL attributes, window, context,
 * sizes, and last the current context. The first step that fails records its kind and text through
 * fail() and ends init(), which leaves an object whose valid() is false. The destructor releases
 * whatever had been made by then.
 */
#include "app/sdl_window.h"

#include <cstdlib>

#include "app/app_log.h"
#include "platform/log/log.h"

namespace pel::app {
namespace {
bool hasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height) {
  // The constructor is private, so std::make_unique cannot reach it. The result of init() is
  // dropped because callers ask the object itself, through valid() and failure().
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  window->init(title, width, height);
  return window;
}

// Clearing context_ is what makes valid() false after a late failure; the window and SDL's video
// are left to the destructor. Returning false lets init() end with the call.
bool SdlWindow::fail(WindowFailure kind, std::string text) {
  failure_ = kind;
  failureText_ = std::move(text);
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  return false;
}

bool SdlWindow::init(const std::string& title, int width, int height) {
  // Both the window's and the headless context then come from EGL, so the
  // render layer's GLES entry points reach either the same way.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  const std::string noDisplay = "; to run without one: pelloria --headless --frames N (see --help)";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool chosen = asked && *asked;
  // With neither variable set there is no X11 or Wayland display to reach, so this fails before
  // SDL starts. A driver named in SDL_VIDEODRIVER skips the check; an empty value counts as unset.
  if (!chosen && !hasEnv("DISPLAY") && !hasEnv("WAYLAND_DISPLAY"))
    return fail(WindowFailure::NoDisplay, "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)" + noDisplay);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(WindowFailure::NoDisplay, std::string("no display to open a window on (") + SDL_GetError() + ")" + noDisplay);
  // Set only after SDL_InitSubSystem succeeded, so that the destructor does not quit a subsystem
  // this window never started.
  videoStarted_ = true;
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // SDL falls back to drivers that show nothing; only take them when asked to.
  if (!chosen && (driver == "offscreen" || driver == "dummy"))
    return fail(WindowFailure::NoDisplay, "no display to open a window on (SDL found only its \"" + driver +
                                              "\" driver)" + noDisplay);
  log::info(app_log::kVideoDriver, driver);
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // sprite masks
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    return fail(WindowFailure::NoContext,
                std::string("cannot open an OpenGL ES window (") + SDL_GetError() + ")");
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    return fail(WindowFailure::NoContext,
                std::string("cannot create an OpenGL ES 3.0 context (") + SDL_GetError() + ")");
  }
  SDL_GL_SetSwapInterval(0);  // the frame loop paces itself
  // Until this call the viewport says 1 x 1; reading the sizes here gives makeCurrent() the real
  // drawable size to work with.
  refreshSize();
  if (!makeCurrent()) {
    return fail(WindowFailure::NoContext,
                std::string("cannot make the OpenGL ES context current (") + SDL_GetError() + ")");
  }
  return true;
}

// Tears down in the reverse order of init(). Members still null or false are skipped, so a window
// that failed half way goes the same way as a complete one.
SdlWindow::~SdlWindow() {
  forgetIfCurrent();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::present() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void SdlWindow::refreshSize() {
  if (!window_) return;
  Viewport v;
  SDL_GetWindowSize(window_, &v.windowWidth, &v.windowHeight);
  SDL_GL_GetDrawableSize(window_, &v.drawableWidth, &v.drawableHeight);
  // Only the drawable's pixels count as a change, but both sizes are stored, since mouse shares
  // are computed from the size in points. The new viewport is in place before drawableResized()
  // runs.
  const bool changed = v.drawableWidth != viewport_.drawableWidth || v.drawableHeight != viewport_.drawableHeight;
  viewport_ = v;
  if (changed && valid()) {
    drawableResized();
  }
}

bool SdlWindow::bindNative() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

}  // namespace pel::app
