/*
 * Creates an off-screen colour texture with its framebuffer, adds a stencil on request, and moves
 * pixels between it and the CPU. Creation hands back an object even on failure, so callers test
 * valid() instead of null. Each target also gathers the areas reported as changed until
 * takeChanges collects them. Which target is active is remembered for the whole program through a
 * weak reference, so being active doesn't keep a target alive.
 */
#include "platform/render/render_target.h"

#include <string>
#include <utility>

#include <glm/common.hpp>

#include "platform/render/render_log.h"
#include "platform/render/detail/gles.h"
#include "platform/render/detail/read_back.h"
#include "platform/render/graphics_context.h"

namespace pel {
namespace {
std::weak_ptr<RenderTarget> activeTarget;
// Tells "none was set" apart from "the one set has been destroyed"; the weak pointer locks to null
// in both cases.
bool activeSet = false;

std::string sizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }
}  // namespace

std::shared_ptr<RenderTarget> RenderTarget::create(int width, int height) {
  std::shared_ptr<RenderTarget> target(new RenderTarget());
  if (!GraphicsContext::current()) {
    log::error(render_log::kNoContext, "render target " + sizeText(width, height));
    return target;
  }
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    log::error(render_log::kTargetSizeInvalid, sizeText(width, height) + " is outside 1 .. " + std::to_string(maxSize));
    return target;
  }
  target->setSize(width, height);
  // The texture calls below act on whatever is bound to GL_TEXTURE_2D, so the binding has to
  // succeed before storage is allocated.
  if (!target->bindForSetup()) return target;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  target->framebuffer_ = detail::GlObject(detail::GlKind::Framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer_.name());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->nativeHandle(), 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log::error(render_log::kTargetIncomplete, sizeText(width, height));
    // Frees the GPU objects made so far, so a half-built target isn't left behind.
    target->release();
  }
  return target;
}

// Adds the stencil once; later calls return at the early check and leave its contents alone. On
// refusal the target goes back to colour only and a later call tries again.
bool RenderTarget::ensureStencil() {
  if (!valid()) {
    log::error(render_log::kTargetInvalid, "a stencil asked for");
    return false;
  }
  if (stencil_) return true;
  stencil_ = detail::GlObject(detail::GlKind::Renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, stencil_.name());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width(), height());
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.name());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_.name());
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log::error(render_log::kStencilRefused, sizeText(width(), height()));
    // Detached before the renderbuffer is deleted, so the framebuffer keeps no attachment that
    // made it incomplete.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    stencil_.reset();
    return false;
  }
  // Fresh renderbuffer storage has undefined contents, so it is set to zero before the first use.
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  return true;
}

void RenderTarget::release() {
  stencil_.reset();
  framebuffer_.reset();
  dropGpu();
}

bool RenderTarget::readRgba8(std::vector<std::uint8_t>& out) const {
  if (!valid() || !GraphicsContext::current()) {
    log::error(render_log::kTargetInvalid, "read-back, or no current graphics context");
    return false;
  }
  out.resize(static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()) * 4);
  detail::readFramebuffer(framebuffer_.name(), 0, 0, width(), height(), out.data());
  return true;
}

bool RenderTarget::readRgba8(glm::ivec4 area, std::vector<std::uint8_t>& out) const {
  if (!valid() || !GraphicsContext::current()) {
    log::error(render_log::kTargetInvalid, "read-back, or no current graphics context");
    return false;
  }
  // The area holds two corners, with z and w exclusive, not a width and height. (2, 3, 6, 5) reads
  // 4 x 2 pixels, 32 bytes. An area that is empty or reaches outside is refused, not clipped, and
  // `out` is left as it was.
  if (area.x < 0 || area.y < 0 || area.z > width() || area.w > height() || area.z <= area.x || area.w <= area.y) {
    log::error(render_log::kReadOutOfBounds, "(" + std::to_string(area.x) + ", " + std::to_string(area.y) + ") .. (" +
                                                 std::to_string(area.z) + ", " + std::to_string(area.w) + ") of " +
                                                 sizeText(width(), height()));
    return false;
  }
  const int w = area.z - area.x, h = area.w - area.y;
  out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  detail::readFramebuffer(framebuffer_.name(), area.x, area.y, w, h, out.data());
  return true;
}

bool RenderTarget::writeRgba8(std::span<const std::uint8_t> pixels) {
  const std::size_t expected = static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()) * 4;
  if (!valid() || pixels.size() != expected) {
    log::error(render_log::kPixelCountMismatch, "upload of " + std::to_string(pixels.size()) +
                                                   " bytes into a render target of " + sizeText(width(), height()) +
                                                   (valid() ? "" : " that is not valid"));
    return false;
  }
  if (!bindForSetup()) return false;
  // Rows arrive without padding. Under an alignment of 8, a row of 3 pixels, 12 bytes, would be
  // read as 16 and shift the rows after it.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  noteChangeEverywhere();
  return true;
}

// Hands over what has gathered and starts again from nothing, so a change is reported to one taker
// only.
RenderTarget::Changes RenderTarget::takeChanges() { return std::exchange(changes_, Changes{false, {}}); }

void RenderTarget::noteChange(glm::ivec4 area) {
  // Once everything counts as changed, single areas add nothing until the next takeChanges.
  if (changes_.everywhere) return;
  // Corners again, clipped to the target: on a 64 x 64 target (-4, 10, 8, 20) is kept as (0, 10,
  // 8, 20). An area wholly outside collapses to no width or height and is dropped.
  area = glm::clamp(area, glm::ivec4(0), glm::ivec4(width(), height(), width(), height()));
  if (area.z <= area.x || area.w <= area.y) return;
  // Bounds the list: a target whose changes aren't collected falls back to one flag instead of
  // growing without end. Overlapping areas aren't merged and each takes a place.
  if (changes_.areas.size() >= kMaxChangedAreas) {
    noteChangeEverywhere();
    return;
  }
  changes_.areas.push_back(area);
}

void RenderTarget::noteChangeEverywhere() {
  changes_.everywhere = true;
  changes_.areas.clear();
}

std::shared_ptr<RenderTarget> RenderTarget::active() { return activeTarget.lock(); }

// Null means no target is active. The caller must keep its own reference, since only a weak one is
// stored.
void RenderTarget::setActive(std::shared_ptr<RenderTarget> target) {
  activeSet = target != nullptr;
  activeTarget = target;
}

bool RenderTarget::activeIsGone() { return activeSet && activeTarget.expired(); }

}  // namespace pel
