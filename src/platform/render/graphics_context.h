// Graphics context: the OpenGL ES 3.0 context everything in platform/render
// draws with, and the drawable that counts as "the screen".
//
// Two kinds implement it: the headless context (EGL surfaceless, for tests,
// benchmarks and scripted runs) and the app shell's window. Exactly one
// context is current at a time; GPU objects belong to the context that was
// current when they were made, and freeing them after that context is gone
// is a safe no-op. Making a context current also sets the screen size
// (platform/runtime/screen.h) to its drawable size.
#pragma once

#include <cstdint>

namespace pel {

class GraphicsContext {
 public:
  GraphicsContext();
  virtual ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  // Whether the context was created and can draw.
  virtual bool valid() const = 0;
  // Size of the screen drawable in pixels.
  virtual int drawableWidth() const = 0;
  virtual int drawableHeight() const = 0;
  // The framebuffer object name that is the screen (0 for a window).
  virtual unsigned screenFramebuffer() const = 0;
  // Shows the drawn frame (swaps a window's buffers; nothing headless).
  virtual void present() = 0;

  // Makes this context current on the calling thread; false when invalid.
  bool makeCurrent();
  // The current context, or null.
  static GraphicsContext* current();
  // Unique for the run, never reused: tells GPU objects of different
  // contexts apart.
  std::uint64_t serial() const { return serial_; }

 protected:
  // Binds the native context to the calling thread.
  virtual bool bindNative() = 0;
  // Re-reads the drawable size into the screen size when this is current.
  void drawableResized();
  // Called by implementations before they tear down the native context.
  void forgetIfCurrent();

 private:
  std::uint64_t serial_;
};

}  // namespace pel
