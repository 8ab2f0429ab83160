/*
 * Waits for queued drawing, then copies a block of pixels into out, which must hold w * h * 4
 * bytes.
 */
#include "platform/render/detail/read_back.h"

#include "platform/render/detail/gles.h"

namespace pel::detail {

void readFramebuffer(unsigned framebuffer, int x, int y, int w, int h, std::uint8_t* out) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glFinish();
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

}  // namespace pel::detail
