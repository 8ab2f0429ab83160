// Fuzzes the digest and the key wallet's check values. Input: a count, a time
// (4 bytes each, little-endian, missing bytes 0) and a candidate check text
// (the rest). Every check value is 32 lower-case hexadecimal digits, belongs to
// every pair with the same wrapping sum, and is the only text accepted for it.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/log/log.h"
#include "state/util.h"
#include "state/util_ItemInfo.h"

namespace {

bool isLowerHexDigest(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::int32_t takeInt32(const std::uint8_t*& bytes, std::size_t& size) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4 && size > 0; ++i, ++bytes, --size) value |= std::uint32_t{*bytes} << (8 * i);
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pel::log::setEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::int32_t count = takeInt32(bytes, size);
  const std::int32_t time = takeInt32(bytes, size);
  const std::string candidate(reinterpret_cast<const char*>(bytes), size);

  if (!isLowerHexDigest(util::calcMd5(candidate))) std::abort();
  const std::string chk = util_ItemInfo::makekeyCntDataChk(count, time);
  if (!isLowerHexDigest(chk)) std::abort();
  if (!util_ItemInfo::keyCntDataChk(count, time, chk)) std::abort();
  const auto up = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1u);
  const auto down = static_cast<std::int32_t>(static_cast<std::uint32_t>(time) - 1u);
  if (!util_ItemInfo::keyCntDataChk(up, down, chk)) std::abort();
  if (util_ItemInfo::keyCntDataChk(count, time, candidate) != (candidate == chk)) std::abort();
  return 0;
}
