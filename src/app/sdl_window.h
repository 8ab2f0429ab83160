// The app's window: an SDL2 window with an OpenGL ES 3.0 context, as the
// render layer's GraphicsContext whose screen is the window's back buffer.
//
// open() initialises SDL's video, creates a resizable, high-DPI aware window
// of the given size in points and its context, and makes the context
// current (which sets the screen size to the drawable size in pixels). It
// never returns null: on failure the window is invalid and failure() tells
// whether there was no display or no context, in one line. The window owns
// SDL's video subsystem and shuts it down when it goes.
#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "app/sdl_input.h"
#include "platform/render/graphics_context.h"

namespace pel::app {

enum class WindowFailure { None, NoDisplay, NoContext };

class SdlWindow final : public GraphicsContext {
 public:
  static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height);
  ~SdlWindow() override;

  bool valid() const override { return context_ != nullptr; }
  int drawableWidth() const override { return viewport_.drawableWidth; }
  int drawableHeight() const override { return viewport_.drawableHeight; }
  unsigned screenFramebuffer() const override { return 0; }
  void present() override;

  WindowFailure failure() const { return failure_; }
  const std::string& failureText() const { return failureText_; }
  // Window size in points and drawable size in pixels, as of the last
  // refreshSize().
  const Viewport& viewport() const { return viewport_; }
  // Re-reads both sizes (after a size-change event) and updates the screen
  // size when they changed.
  void refreshSize();
  Uint32 windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

 protected:
  bool bindNative() override;

 private:
  SdlWindow() = default;
  bool init(const std::string& title, int width, int height);
  bool fail(WindowFailure kind, std::string text);

  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  Viewport viewport_;
  WindowFailure failure_ = WindowFailure::None;
  std::string failureText_;
};

}  // namespace pel::app
