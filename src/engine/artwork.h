// Artwork: the picture as the player made it, at the mask's full resolution:
// the pattern seen through the scratch mask, with the card's cover (the
// picture or the plain cover it shows now) where the mask keeps it.
//
// drawArtwork draws the pattern stretched over `target` (a render target of
// the mask's size), then the card's surface material (cover through mask) over
// it; the colours are the picture's, the alpha is not (it stays below 1 where
// the cover is partly scratched). False, drawing nothing, when the card has no
// mask or surface material, no pattern is given or the target is not valid or
// not of the mask's size. Whoever takes many pictures (a film) keeps one target
// and reads it back itself.
// composeArtwork draws into a target of its own and reads the result back;
// every pixel is opaque. Null where drawArtwork draws nothing.
#pragma once

#include <memory>

#include "platform/render/readable_texture.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"

class ScratchCard;

namespace pel {

bool drawArtwork(const ScratchCard& card, std::shared_ptr<Texture> pattern, const std::shared_ptr<RenderTarget>& target);
std::shared_ptr<ReadableTexture> composeArtwork(const ScratchCard& card, std::shared_ptr<Texture> pattern);

}  // namespace pel
