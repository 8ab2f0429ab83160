/*
 * Reads the screen's pixels back into a texture, copies them on the GPU into a render target, or
 * writes them to a PNG file. Both readScreen() forms end in the one with a region, which does the
 * actual read, and captureScreenshot() calls them from an end-of-frame callback. Framebuffer
 * bindings are shared state, so reading and copying put back what was bound before.
 */
#include "platform/render/screen_capture.h"

#include <algorithm>

#include "platform/render/detail/gles.h"
#include "platform/render/graphics_context.h"
#include "platform/render/png.h"
#include "platform/render/render_log.h"
#include "platform/render/render_target.h"
#include "platform/runtime/engine.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"

namespace pel {

std::shared_ptr<ReadableTexture> readScreen() {
  GraphicsContext* context = GraphicsContext::current();
  if (!context) {
    log::error(render_log::kNoContext, "screen capture");
    return nullptr;
  }
  return readScreen({0, 0, context->drawableWidth(), context->drawableHeight()});
}

std::shared_ptr<ReadableTexture> readScreen(PixelRect region) {
  GraphicsContext* context = GraphicsContext::current();
  if (!context) {
    log::error(render_log::kNoContext, "screen capture");
    return nullptr;
  }
  // A region with x -10 and width 50 is cut to x 0 and width 40 on a wide enough screen.
  const PixelRect part = region.clipped({0, 0, context->drawableWidth(), context->drawableHeight()});
  if (part.empty()) {
    log::error(render_log::kCaptureRegionOffScreen,
               std::to_string(region.x) + ", " + std::to_string(region.y) + " size " + std::to_string(region.width) +
                   " x " + std::to_string(region.height));
    return nullptr;
  }
  const int w = part.width, h = part.height;
  const std::shared_ptr<RenderTarget> previous = RenderTarget::active();
  // With no active target the read comes from the screen. The previous target is restored on
  // success and failure alike, so no return may come in between.
  RenderTarget::setActive(nullptr);
  std::shared_ptr<ReadableTexture> shot = ReadableTexture::create(w, h);
  const bool read = shot->width() == w && shot->readPixels(part.x, part.y, w, h, 0, 0);
  RenderTarget::setActive(previous);
  return read ? shot : nullptr;
}

bool copyScreenInto(RenderTarget& to) {
  GraphicsContext* context = GraphicsContext::current();
  if (!context || !to.valid()) return false;
  const int w = std::min(context->drawableWidth(), to.width());
  const int h = std::min(context->drawableHeight(), to.height());
  // Read and draw bindings are saved separately because they can differ.
  GLint readBefore = 0, drawBefore = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBefore);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBefore);
  // A blit obeys the scissor test, which would cut the copy short.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, context->screenFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.framebufferHandle());
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBefore));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBefore));
  to.noteChange({0, 0, w, h});
  return true;
}

void captureScreenshot(const std::string& fileName, std::function<void(bool written)> done,
                       std::optional<PixelRect> region) {
  if (!Engine::exists()) {
    log::error(render_log::kScreenshotWithoutEngine, fileName);
    if (done) done(false);
    return;
  }
  const std::string path = fileName.find('/') == std::string::npos ? paths::dataFolder() + "/" + fileName : fileName;
  // The callback owns its captures because the caller's arguments may be gone when it runs. The
  // region is cut against the drawable size of that moment.
  Engine::current().atEndOfFrame([path, done = std::move(done), region] {
    std::shared_ptr<ReadableTexture> shot = region ? readScreen(*region) : readScreen();
    const std::vector<std::uint8_t> file = shot ? png::encode(*shot) : std::vector<std::uint8_t>{};
    const bool written = !file.empty() && files::replaceAtomically(path, file);
    // readScreen() has its own error lines for a missing context or an off-screen region, so this
    // one covers encoding and writing.
    if (shot && !written) log::error(render_log::kScreenshotNotWritten, path);
    if (done) done(written);
  });
}

}  // namespace pel
