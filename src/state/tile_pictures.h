// Tile pictures: the small picture of a saved scratch state that the gallery
// shows in the picture's tile, kept in the data folder beside the state as
// "<data folder>/tiles/<item id>.png" (8-bit RGBA PNG, kTileWidth x
// kTileHeight, the picture's proportions). The scratch screen writes it when
// a state is saved; the gallery reads it only for a picture whose record says
// it has a saved state.
#pragma once

#include <cstdint>
#include <string>

namespace pel {

inline constexpr int kTileWidth = 240;
inline constexpr int kTileHeight = 360;

// The folder of the tile pictures.
std::string tilePictureFolder();
// The tile picture of a picture.
std::string tilePicturePath(std::int32_t itemID);

}  // namespace pel
