// Artwork: the picture as the player made it, at the mask's full resolution:
// the pattern seen through the scratch mask, with the card's cover (the
// picture or the plain cover it shows now) where the mask keeps it.
//
// composeArtwork draws the pattern stretched over a target of the mask's size,
// then the card's surface material (cover through mask) over it, and reads
// the result back; every pixel is opaque. Null when the card has no mask or
// surface material, or no pattern is given (nothing is drawn then).
#pragma once

#include <memory>

#include "platform/render/readable_texture.h"
#include "platform/render/texture.h"

class ScratchCard;

namespace pel {

std::shared_ptr<ReadableTexture> composeArtwork(const ScratchCard& card, std::shared_ptr<Texture> pattern);

}  // namespace pel
