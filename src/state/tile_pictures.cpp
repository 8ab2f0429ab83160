/*
 * Builds tile paths afresh on each call by joining strings onto the current data folder.
 */
#include "state/tile_pictures.h"

#include "platform/storage/paths.h"

namespace pel {

std::string tilePictureFolder() { return paths::dataFolder() + "/tiles"; }

std::string tilePicturePath(std::int32_t itemID) { return tilePictureFolder() + "/" + std::to_string(itemID) + ".png"; }

}  // namespace pel
