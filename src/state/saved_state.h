// Whether a picture's saved scratch state is there to be loaded.
//
// The state of item `itemID` lives in "<data folder>/STex/st<itemID>.png".
// savedStateLoadable is true only when the item save data says there is one
// (isImgSave 1) and that file is a whole PNG (wholePng: the signature, an
// image header first, image data, and every chunk present with a matching
// check sum up to the end chunk, which ends the file): a state deleted,
// truncated or damaged on disk is not there, whatever the flag says. The
// check reads the file but inflates nothing, so the gallery can make it for
// every tile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pel {

std::string savedStatePath(std::int32_t itemID);
bool savedStateLoadable(std::int32_t itemID);
bool wholePng(const std::vector<std::uint8_t>& file);

}  // namespace pel
