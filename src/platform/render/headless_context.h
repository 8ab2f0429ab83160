// Headless graphics context: OpenGL ES 3.0 through EGL's surfaceless
// platform, so it runs without a display and without a GPU (Mesa llvmpipe).
//
// The screen is an offscreen RGBA8 framebuffer of the size asked for, with a
// depth-stencil buffer as a window has, cleared to transparent black;
// present() keeps at most one frame in flight, as a window's swap does. create() never returns null: when EGL or the context
// cannot be made, it writes one error line saying why and returns a context
// whose valid() is false.
#pragma once

#include <memory>

#include "platform/render/graphics_context.h"

namespace pel {

class HeadlessContext final : public GraphicsContext {
 public:
  // Creates the context and makes it current.
  static std::unique_ptr<HeadlessContext> create(int screenWidth, int screenHeight);
  ~HeadlessContext() override;

  bool valid() const override;
  int drawableWidth() const override { return width_; }
  int drawableHeight() const override { return height_; }
  unsigned screenFramebuffer() const override { return framebuffer_; }
  // Ends a frame as a window's swap does: waits until the frame before this
  // one has been drawn, so at most one frame is queued in the driver (without
  // it a software renderer queues every frame's work, and memory grows with
  // every frame a headless run draws).
  void present() override;
  // Replaces the screen framebuffer by one of the new size (content cleared)
  // and makes this context current; false after an error line when the
  // size is not positive or beyond the driver's limit.
  bool resize(int screenWidth, int screenHeight);
  // The renderer string of the driver ("llvmpipe …").
  const char* rendererName() const;

 protected:
  bool bindNative() override;

 private:
  HeadlessContext() = default;
  bool init(int width, int height);
  bool makeScreen(int width, int height);
  void dropScreen();

  void* display_ = nullptr;
  // The fence after the last presented frame (a GLsync), or null.
  void* lastFrame_ = nullptr;
  void* context_ = nullptr;
  unsigned framebuffer_ = 0;
  unsigned colorBuffer_ = 0;
  unsigned depthStencilBuffer_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace pel
