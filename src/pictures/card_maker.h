// Turning the line art filter's cover into an own picture: the cover read
// back, its gallery tile drawn from it (kTileWidth x kTileHeight, the
// shipped tiles' size) on the GPU and its line weights (the filter's), all
// encoded as PNG and added to the own pictures (own_pictures.h).
#pragma once

#include <cstdint>

#include "pictures/own_pictures.h"

namespace pel {

class LineArtFilter;

namespace own {

constexpr int kTileWidth = 240;
constexpr int kTileHeight = 360;

// Adds the filter's current cover as a new own picture; `id` receives its
// id. A cover that cannot be read back counts as storage that failed.
AddResult addCard(LineArtFilter& filter, std::int32_t& id);

}  // namespace own
}  // namespace pel
