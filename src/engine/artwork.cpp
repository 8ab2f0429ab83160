/*
 * Composes the player's picture on the GPU and, for composeArtwork, brings it back to the CPU. The
 * pattern goes down first and the surface material is blended over it, so the order of the two
 * draws matters. composeArtwork makes a temporary target of the mask's size, leaves the drawing to
 * drawArtwork, then makes the alpha opaque.
 */
#include "engine/artwork.h"

#include <glm/glm.hpp>

#include "engine/scratch_card.h"
#include "platform/render/command_list.h"
#include "platform/render/mesh.h"
#include "platform/render/render_target.h"

namespace pel {

bool drawArtwork(const ScratchCard& card, std::shared_ptr<Texture> pattern, const std::shared_ptr<RenderTarget>& target) {
  if (!card.RenderTarget || !card.RenderTarget->valid() || !card.ScratchSurface || !pattern || !target ||
      !target->valid() || target->width() != card.RenderTarget->width() ||
      target->height() != card.RenderTarget->height())
    return false;
  CommandList list("Artwork");
  list.setRenderTarget(target);
  list.clearColor(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  list.copy(std::move(pattern), target);
  list.drawMesh(unitQuad(), glm::mat4(1.0f), card.ScratchSurface);
  list.execute();
  return true;
}

std::shared_ptr<ReadableTexture> composeArtwork(const ScratchCard& card, std::shared_ptr<Texture> pattern) {
  // Checked before drawArtwork's own checks because the mask's size is needed first to make the
  // target.
  if (!card.RenderTarget || !card.RenderTarget->valid() || !card.ScratchSurface || !pattern) return nullptr;
  const int width = card.RenderTarget->width(), height = card.RenderTarget->height();
  std::shared_ptr<RenderTarget> target = RenderTarget::create(width, height);
  if (!drawArtwork(card, std::move(pattern), target)) return nullptr;

  auto artwork = ReadableTexture::create(width, height);
  // The read takes its pixels from the active target, so the new one is active only for the read;
  // the previous one is put back before the new one is released.
  const std::shared_ptr<RenderTarget> previous = RenderTarget::active();
  RenderTarget::setActive(target);
  const bool read = artwork->readPixels(0, 0, width, height, 0, 0);
  RenderTarget::setActive(previous);
  target->release();
  if (!read) return nullptr;
  // The cover's blend leaves alpha below 1 where it is partly scratched; the
  // picture itself is opaque.
  std::vector<std::uint8_t> pixels = artwork->rgba8();
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  artwork->setRgba8(pixels);
  artwork->apply();
  return artwork;
}

}  // namespace pel
