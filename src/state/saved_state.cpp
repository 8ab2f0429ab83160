#include "state/saved_state.h"

#include <vector>

#include "platform/render/png_codec.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "state/util_SaveData.h"

namespace pel {

std::string savedStatePath(std::int32_t itemID) {
  return paths::dataFolder() + "/STex/st" + std::to_string(itemID) + ".png";
}

bool savedStateLoadable(std::int32_t itemID) {
  if (util_SaveData::chkSaveInfo(itemID) != 1) return false;
  std::vector<std::uint8_t> file, rgba;
  int width = 0, height = 0;
  return files::readBytes(savedStatePath(itemID), file) && png::decodeRgba8(file, rgba, width, height);
}

}  // namespace pel
