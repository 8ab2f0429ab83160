#include "platform/render/web/canvas_context.h"

#include <algorithm>
#include <cmath>

#include <emscripten/html5.h>
#include <GLES3/gl3.h>

#include "platform/render/render_log.h"

namespace pel {

std::unique_ptr<CanvasContext> CanvasContext::create(const std::string& selector) {
  std::unique_ptr<CanvasContext> context(new CanvasContext());
  context->selector_ = selector;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  // Sprite masks drawn to the screen (the mask painter) clip through the
  // stencil: without one every masked sprite would be drawn whole.
  attributes.stencil = EM_TRUE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  // Screenshots read the screen back after the frame's drawing.
  attributes.preserveDrawingBuffer = EM_TRUE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_LOW_POWER;
  // Only the extensions the drawing uses are switched on (each costs the
  // browser a round trip to its graphics process): rendering into and
  // blending in half-float textures, and filtering float ones.
  attributes.enableExtensionsByDefault = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(selector.c_str(), &attributes);
  if (handle <= 0) {
    log::error(render_log::kContextSetupFailed,
               "the browser gives no WebGL 2 context on " + selector + " (error " + std::to_string(handle) + ")");
    return context;
  }
  for (const char* extension : {"EXT_color_buffer_float", "EXT_color_buffer_half_float", "EXT_float_blend",
                                "OES_texture_float_linear"})
    emscripten_webgl_enable_extension(handle, extension);
  context->handle_ = static_cast<int>(handle);
  context->refreshSize();
  if (!context->makeCurrent()) {
    log::error(render_log::kContextSetupFailed, "the WebGL 2 context cannot be made current");
    emscripten_webgl_destroy_context(handle);
    context->handle_ = 0;
    return context;
  }
  glViewport(0, 0, context->size_.drawableWidth, context->size_.drawableHeight);
  return context;
}

CanvasContext::~CanvasContext() {
  forgetIfCurrent();
  if (handle_ > 0) emscripten_webgl_destroy_context(handle_);
}

bool CanvasContext::refreshSize() {
  CanvasSize s;
  emscripten_get_element_css_size(selector_.c_str(), &s.cssWidth, &s.cssHeight);
  s.cssWidth = std::max(1.0, s.cssWidth);
  s.cssHeight = std::max(1.0, s.cssHeight);
  const double ratio = std::max(0.25, emscripten_get_device_pixel_ratio());
  // A 390 x 844 CSS canvas at ratio 3 gives 1170 x 2532. The lower bound of 1 keeps a collapsed
  // canvas from getting a zero-sized drawable.
  s.drawableWidth = std::max(1, static_cast<int>(std::lround(s.cssWidth * ratio)));
  s.drawableHeight = std::max(1, static_cast<int>(std::lround(s.cssHeight * ratio)));
  const bool changed = s.drawableWidth != size_.drawableWidth || s.drawableHeight != size_.drawableHeight;
  // Stored even when the drawable is unchanged: going from 800 CSS pixels at ratio 1 to 400 at
  // ratio 2 returns false, yet the CSS size must still update.
  size_ = s;
  if (!changed) return false;
  emscripten_set_canvas_element_size(selector_.c_str(), s.drawableWidth, s.drawableHeight);
  if (valid()) {
    drawableResized();
    if (current() == this) glViewport(0, 0, s.drawableWidth, s.drawableHeight);
  }
  return true;
}

bool CanvasContext::bindNative() { return emscripten_webgl_make_context_current(handle_) == EMSCRIPTEN_RESULT_SUCCESS; }

}  // namespace pel
