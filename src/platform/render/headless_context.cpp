/*
 * Runs OpenGL ES 3.0 with no window: EGL supplies a surfaceless context, and a framebuffer object
 * of the asked size stands in for the screen. Creation goes display, context, screen, then
 * makeCurrent, and a failing step logs its reason and leaves an object that valid() rejects. The
 * screen can be dropped and rebuilt while the context lives on, which is how resizing works. GL
 * calls act on whichever context is bound, so the order of binding, building and deleting matters
 * throughout.
 */
#include "platform/render/headless_context.h"

#include <string>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "platform/render/render_log.h"
#include "platform/render/detail/gles.h"

namespace pel {
namespace {
// Reading the error also resets it, so call this once, straight after the failing call.
// EGL_BAD_ALLOC, for example, gives "0x3003".
std::string eglErrorText() {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return code;
}
}  // namespace

// Never returns null, so callers check valid(). A failure can come after framebuffer_ is set, and
// dropping the screen then is what makes valid() false.
std::unique_ptr<HeadlessContext> HeadlessContext::create(int screenWidth, int screenHeight) {
  std::unique_ptr<HeadlessContext> made(new HeadlessContext());
  if (!made->init(screenWidth, screenHeight)) made->dropScreen();
  return made;
}

bool HeadlessContext::init(int width, int height) {
  if (width <= 0 || height <= 0) {
    log::error(render_log::kScreenSizeInvalid, std::to_string(width) + " x " + std::to_string(height));
    return false;
  }
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    log::error(render_log::kContextSetupFailed, "EGL has no eglGetPlatformDisplayEXT (EGL_EXT_platform_base missing)");
    return false;
  }
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    log::error(render_log::kContextSetupFailed,
               "no EGL surfaceless display (is libegl-mesa0 installed?), error " + eglErrorText());
    return false;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    log::error(render_log::kContextSetupFailed, "eglInitialize failed, error " + eglErrorText());
    return false;
  }
  // Stored only once initialised; the destructor tears down the context through this field.
  display_ = display;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    log::error(render_log::kContextSetupFailed, "eglBindAPI(OpenGL ES) failed, error " + eglErrorText());
    return false;
  }
  // The sizes are minimums. Without EGL_SURFACE_TYPE, EGL would look for window configs; no
  // pbuffer is ever made from this one.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                     EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  // Finding no match is not an EGL error, so the count is tested as well.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
    log::error(render_log::kContextSetupFailed, "no EGL config for OpenGL ES 3 with RGBA8, error " + eglErrorText());
    return false;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    log::error(render_log::kContextSetupFailed, "eglCreateContext(OpenGL ES 3.0) failed, error " + eglErrorText());
    return false;
  }
  // Stored before the remaining steps so that the destructor frees the context if one of them
  // fails.
  context_ = context;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    log::error(render_log::kContextSetupFailed, "eglMakeCurrent without a surface failed, error " + eglErrorText());
    return false;
  }
  // makeCurrent() refuses an invalid context, and valid() needs framebuffer_, so the screen is
  // built first under the plain EGL binding above.
  if (!makeScreen(width, height)) return false;
  return makeCurrent();
}

// Needs this context bound. The size fields are set last, after everything else has succeeded.
bool HeadlessContext::makeScreen(int width, int height) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (width > maxSize || height > maxSize) {
    log::error(render_log::kScreenTooLarge,
               std::to_string(width) + " x " + std::to_string(height) + ", limit " + std::to_string(maxSize));
    return false;
  }
  GLuint renderbuffer = 0, framebuffer = 0;
  glGenRenderbuffers(1, &renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
  // Depth and stencil as a window has them: sprite masks draw on the stencil.
  GLuint depthStencil = 0;
  glGenRenderbuffers(1, &depthStencil);
  glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
  // Recorded before the completeness check so that dropScreen() can delete all three when it
  // fails.
  colorBuffer_ = renderbuffer;
  depthStencilBuffer_ = depthStencil;
  framebuffer_ = framebuffer;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log::error(render_log::kScreenIncomplete);
    return false;
  }
  // No surface gives the viewport its size, so it is set here for each new screen.
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 0);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glDisable(GL_DITHER);
  // Rows are tightly packed: at the default alignment of 4, a row of 3 bytes would take up 4.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  width_ = width;
  height_ = height;
  return true;
}

// Harmless to repeat, since the names are zeroed. If no context was bound before, this one stays
// bound.
void HeadlessContext::dropScreen() {
  if (context_ && (framebuffer_ || colorBuffer_)) {
    // Deleting needs this context bound; whatever was bound comes back.
    const EGLDisplay previousDisplay = eglGetCurrentDisplay();
    const EGLContext previous = eglGetCurrentContext();
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    GLuint fb = framebuffer_, rb = colorBuffer_, ds = depthStencilBuffer_;
    if (fb) glDeleteFramebuffers(1, &fb);
    if (rb) glDeleteRenderbuffers(1, &rb);
    if (ds) glDeleteRenderbuffers(1, &ds);
    if (previous != EGL_NO_CONTEXT && previous != context_)
      eglMakeCurrent(previousDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, previous);
  }
  framebuffer_ = colorBuffer_ = depthStencilBuffer_ = 0;
  width_ = height_ = 0;
}

// A size that is not positive keeps the old screen. A later failure leaves none, and further calls
// then stop at the valid() test.
bool HeadlessContext::resize(int screenWidth, int screenHeight) {
  if (!valid()) return false;
  if (screenWidth <= 0 || screenHeight <= 0) {
    log::error(render_log::kScreenSizeInvalid, std::to_string(screenWidth) + " x " + std::to_string(screenHeight));
    return false;
  }
  dropScreen();
  // dropScreen() may have handed the thread back to another context, so this one is bound again
  // before any GL call.
  if (!bindNative() || !makeScreen(screenWidth, screenHeight)) {
    dropScreen();
    return false;
  }
  return makeCurrent();
}

// Keeps the CPU at most about one frame ahead: call N fences its own frame, then waits for the
// fence of call N-1. The first call has nothing to wait for.
void HeadlessContext::present() {
  if (!valid()) return;
  GLsync frame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  if (lastFrame_) {
    GLsync before = static_cast<GLsync>(lastFrame_);
    // A wait in nanoseconds (GL_TIMEOUT_IGNORED is for glWaitSync); a frame
    // that takes longer than this is not waited for any more.
    constexpr GLuint64 kLongestFrameWait = 10'000'000'000ull;
    glClientWaitSync(before, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestFrameWait);
    glDeleteSync(before);
  }
  lastFrame_ = frame;
}

HeadlessContext::~HeadlessContext() {
  // A fence left over goes with the context when that is not current here.
  if (lastFrame_ && context_ && eglGetCurrentContext() == context_) glDeleteSync(static_cast<GLsync>(lastFrame_));
  lastFrame_ = nullptr;
  // Comes before the teardown, so that this is no longer the current context while its parts go.
  forgetIfCurrent();
  dropScreen();
  if (display_) {
    // EGL puts off destroying a context that is still bound, so it is released first.
    if (context_ && eglGetCurrentContext() == context_)
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    // The display stays initialised: EGL hands every caller the same
    // surfaceless display, and terminating it would end other contexts.
  }
}

bool HeadlessContext::valid() const { return context_ != nullptr && framebuffer_ != 0; }

bool HeadlessContext::bindNative() {
  return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

// The string belongs to GL and describes the bound context, so call this with this one current.
const char* HeadlessContext::rendererName() const {
  if (!valid()) return "";
  return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

}  // namespace pel
