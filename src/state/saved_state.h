// Whether a picture's saved scratch state is there to be loaded.
//
// The state of item `itemID` lives in "<data folder>/STex/st<itemID>.png".
// savedStateLoadable is true only when the item save data says there is one
// (isImgSave 1) and that file reads and decodes as a PNG within the codec's
// usual limits: a state deleted or damaged on disk is not there, whatever
// the flag says. It reads and decodes the whole file.
#pragma once

#include <cstdint>
#include <string>

namespace pel {

std::string savedStatePath(std::int32_t itemID);
bool savedStateLoadable(std::int32_t itemID);

}  // namespace pel
