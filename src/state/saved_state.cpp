/*
 * Tells whether an item's saved picture can be loaded, cheapest test first: the save flag, then
 * reading the file, then walking its chunks.
 */
#include "state/saved_state.h"

#include <array>
#include <cstring>
#include <vector>

#include "platform/codec/crc32.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "state/util_SaveData.h"

namespace pel {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t bigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

std::string savedStatePath(std::int32_t itemID) {
  return paths::dataFolder() + "/STex/st" + std::to_string(itemID) + ".png";
}

bool wholePng(const std::vector<std::uint8_t>& file) {
  if (file.size() < sizeof kSignature || std::memcmp(file.data(), kSignature, sizeof kSignature) != 0) return false;
  std::size_t at = sizeof kSignature;
  bool header = false, data = false;
  // A chunk takes 12 bytes besides its data: length, type and check sum, 4 each. The 13-byte
  // header chunk at 8 thus puts the next one at 33.
  while (file.size() - at >= 12) {
    const std::uint32_t length = bigEndian(&file[at]);
    // Subtracting from what is left, not adding to the length, keeps a huge length from wrapping
    // round.
    if (length > file.size() - at - 12) return false;
    const std::uint8_t* type = &file[at + 4];
    // The sum covers type and data but not the length field.
    if (crc32(type, length + 4) != bigEndian(type + 4 + length)) return false;
    if (at == sizeof kSignature) header = std::memcmp(type, "IHDR", 4) == 0 && length == 13;
    if (std::memcmp(type, "IDAT", 4) == 0) data = true;
    if (std::memcmp(type, "IEND", 4) == 0) return header && data && at + 12 + length == file.size();
    at += 12 + length;
  }
  return false;
}

bool savedStateLoadable(std::int32_t itemID) {
  if (util_SaveData::chkSaveInfo(itemID) != 1) return false;
  std::vector<std::uint8_t> file;
  return files::readBytes(savedStatePath(itemID), file) && wholePng(file);
}

}  // namespace pel
