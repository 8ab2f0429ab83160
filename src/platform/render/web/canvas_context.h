// The browser's graphics context: WebGL 2 (OpenGL ES 3.0 for the render
// layer) on the page's canvas, whose default framebuffer is the screen.
//
// create() makes the context on the canvas the CSS selector names
// ("#canvas") and makes it current; it never returns null: when the browser
// has no WebGL 2 it writes one error line and returns an invalid context.
// The drawable follows the canvas's CSS size times the device pixel ratio,
// so one canvas pixel is one device pixel on a high-DPI phone;
// refreshSize() re-reads both after the page was resized or zoomed. The
// browser shows what was drawn when the frame callback returns, so
// present() has nothing to do.
#pragma once

#include <memory>
#include <string>

#include "platform/render/graphics_context.h"

namespace pel {

// The canvas's size in CSS pixels, its drawable size in device pixels.
struct CanvasSize {
  double cssWidth = 1.0;
  double cssHeight = 1.0;
  int drawableWidth = 1;
  int drawableHeight = 1;
};

class CanvasContext final : public GraphicsContext {
 public:
  static std::unique_ptr<CanvasContext> create(const std::string& selector);
  ~CanvasContext() override;

  bool valid() const override { return handle_ > 0; }
  int drawableWidth() const override { return size_.drawableWidth; }
  int drawableHeight() const override { return size_.drawableHeight; }
  unsigned screenFramebuffer() const override { return 0; }
  void present() override {}

  const CanvasSize& size() const { return size_; }
  // Re-reads the CSS size and the pixel ratio, resizes the drawable and the
  // screen when they changed; true when they did.
  bool refreshSize();

 protected:
  bool bindNative() override;

 private:
  CanvasContext() = default;
  std::string selector_;
  int handle_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  CanvasSize size_;
};

}  // namespace pel
