// Render target: an RGBA8 texture that command lists and cameras draw into,
// sized in pixels and released by its owner.
//
// A target has no depth or stencil buffer until ensureStencil() gives it a
// depth-stencil attachment (cameras do that when they draw sprite masks into
// it); the stencil starts cleared to 0.
//
// create() never returns null; a size of zero or beyond the driver's limit,
// or no current context, is one error line and a target whose valid() is
// false (drawing into it does nothing, reading it fails). release() frees
// the GPU memory at once; the object stays, invalid, for whoever still holds
// it. Content is undefined until the target is cleared or drawn.
//
// A target notes where its pixels change (draws, clears and copies of
// command lists, region copies, screen captures and uploads into it): its
// reader (the one that measures it: a card's progress meter for its mask)
// takes the changes since it last looked with takeChanges(). A new target
// has changed everywhere.
//
// The active target is where read-back (ReadableTexture::readPixels) reads
// from; null means the screen. It is held weakly: a target that is gone
// reads as invalid.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/texture.h"

namespace pel {

class RenderTarget final : public Texture {
 public:
  static std::shared_ptr<RenderTarget> create(int width, int height);

  // Frees the texture, framebuffer and stencil now.
  void release();
  // Adds a depth-stencil attachment when there is none yet; false (after an
  // error line) when the target is not valid or the driver refuses it.
  bool ensureStencil();
  bool hasStencil() const { return valid() && static_cast<bool>(stencil_); }
  // Every pixel as 8-bit RGBA, bottom row first, read straight into `out`
  // (resized to width * height * 4); false after an error line when the
  // target is not valid or there is no current context.
  bool readRgba8(std::vector<std::uint8_t>& out) const;
  // The pixels x0 .. x1 - 1, y0 .. y1 - 1 the same way (one read-back);
  // false after an error line when the area is empty or not inside the
  // target, or as above.
  bool readRgba8(glm::ivec4 area, std::vector<std::uint8_t>& out) const;
  // Replaces every pixel with 8-bit RGBA bytes, bottom row first, uploaded
  // straight into the target; false after an error line when the byte count
  // is not width * height * 4 or the target is not valid.
  bool writeRgba8(std::span<const std::uint8_t> pixels);

  // Areas of pixels changed since the last takeChanges(), x0, y0, x1, y1
  // (ends excluded) inside the target; or everywhere.
  struct Changes {
    bool everywhere = true;
    std::vector<glm::ivec4> areas;
  };
  Changes takeChanges();
  // Notes a change of the pixels x0 .. x1 - 1, y0 .. y1 - 1 (clipped to the
  // target); past kMaxChangedAreas areas, the change is everywhere.
  void noteChange(glm::ivec4 area);
  void noteChangeEverywhere();
  static constexpr std::size_t kMaxChangedAreas = 64;

  // The GL framebuffer name (0 when not valid); for platform code only.
  unsigned framebufferHandle() const { return valid() ? framebuffer_.name() : 0; }

  // The target read-back reads from (null: the screen).
  static std::shared_ptr<RenderTarget> active();
  static void setActive(std::shared_ptr<RenderTarget> target);
  // Whether the active target is gone (it was set, then destroyed).
  static bool activeIsGone();

 private:
  RenderTarget() = default;
  detail::GlObject framebuffer_;
  detail::GlObject stencil_;
  Changes changes_;
};

}  // namespace pel
