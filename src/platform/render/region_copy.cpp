/*
 * Copies pixels between render targets with a framebuffer blit and does the rectangle arithmetic
 * for it. copyRegion first trims the request against both targets with PixelRect::clipped, so the
 * blit runs one to one and within bounds, then puts the framebuffer bindings back and tells the
 * destination which area changed.
 */
#include "platform/render/region_copy.h"

#include <algorithm>

#include "platform/render/detail/gles.h"
#include "platform/render/graphics_context.h"

namespace pel {

PixelRect PixelRect::united(const PixelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  const int x1 = std::max(x + width, o.x + o.width), y1 = std::max(y + height, o.y + o.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::clipped(const PixelRect& o) const {
  const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
  // Rectangles that merely touch share no pixel, so they give the zero rectangle too.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

void copyRegion(const RenderTarget& from, PixelRect region, RenderTarget& to, glm::ivec2 at) {
  if (!from.valid() || !to.valid() || !GraphicsContext::current()) return;
  // Clip the source to `from`, then the destination to `to`, moving the
  // other side along.
  PixelRect source = region.clipped({0, 0, from.width(), from.height()});
  // Trimming the source's left or bottom edge moves the landing point equally: region.x -5 becomes
  // 0, so at.x 10 becomes 15.
  at += glm::ivec2(source.x - region.x, source.y - region.y);
  const PixelRect dest = PixelRect{at.x, at.y, source.width, source.height}.clipped({0, 0, to.width(), to.height()});
  if (dest.empty()) return;
  // The reverse shift: with at.x -3, dest.x is 0 and the source starts 3 pixels further right.
  source = {source.x + dest.x - at.x, source.y + dest.y - at.y, dest.width, dest.height};

  GLint readBefore = 0, drawBefore = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBefore);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBefore);
  // A blit obeys the scissor test, so a leftover box would cut the copy.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebufferHandle());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.framebufferHandle());
  glBlitFramebuffer(source.x, source.y, source.x + source.width, source.y + source.height, dest.x, dest.y,
                    dest.x + dest.width, dest.y + dest.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBefore));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBefore));
  to.noteChange({dest.x, dest.y, dest.x + dest.width, dest.y + dest.height});
}

}  // namespace pel
