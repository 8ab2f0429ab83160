/*
 * Computes and compares the key wallet's check value; the stored text must match exactly, so
 * upper-case digits fail.
 */
#include "state/util_ItemInfo.h"

#include "state/util.h"

static_assert(sizeof(util_ItemInfo::rfdf5bA5) - 1 == 12, "the wallet seal has 12 characters");

// Unsigned operands make the wrap well defined: 2147483647 + 1 gives "-2147483648" as the text
// hashed before the seal.
std::string util_ItemInfo::makekeyCntDataChk(std::int32_t KeyCount, std::int32_t KeyTime) {
  // 32-bit addition that wraps around on overflow.
  const auto sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(KeyCount) +
                                             static_cast<std::uint32_t>(KeyTime));
  return util::calcMd5(std::to_string(sum) + rfdf5bA5);
}

bool util_ItemInfo::keyCntDataChk(std::int32_t KeyCount, std::int32_t KeyTime,
                                  const std::string& KeyCountChk) {
  return KeyCountChk == makekeyCntDataChk(KeyCount, KeyTime);
}
