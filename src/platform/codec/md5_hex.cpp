/*
 * Spells out a digest byte by byte, high four bits first, so 0x0a becomes "0a" with its leading
 * zero kept.
 */
#include "platform/codec/md5.h"

namespace pel {

std::string md5Hex(std::string_view bytes) {
  const auto digest = md5(bytes);
  if (!digest) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (std::uint8_t b : *digest) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0x0f]);
  }
  return out;
}

}  // namespace pel
