/*
 * Pins the check value kept for a key count and a key time: the digest of their sum, taken in 32
 * bits, followed by a seal text. Only the sum enters it, so different pairs can share a value, and
 * a candidate must equal the digest exactly.
 */
#include "state/util_ItemInfo.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>

#include "state/util.h"
#include "state_fixture.h"

namespace state_test {
namespace {

TEST(KeyWallet, StartsEmpty) {
  EXPECT_EQ(util_ItemInfo::m_KeyCount, 0);
  EXPECT_EQ(util_ItemInfo::m_KeyTime, 0);
}

TEST(KeyWallet, CheckValueIsTheDigestOfTheWrappedSumAndTheSeal) {
  EXPECT_EQ(util_ItemInfo::makekeyCntDataChk(2, 3), util::calcMd5(std::string("5") + util_ItemInfo::rfdf5bA5));
  EXPECT_EQ(util_ItemInfo::makekeyCntDataChk(-9, 2), util::calcMd5(std::string("-7") + util_ItemInfo::rfdf5bA5));
  // The sum wraps: INT32_MAX + 1 enters the digest as -2147483648, not 2147483648.
  EXPECT_EQ(util_ItemInfo::makekeyCntDataChk(INT32_MAX, 1),
            util::calcMd5(std::string("-2147483648") + util_ItemInfo::rfdf5bA5));
}

TEST(KeyWallet, ACheckValueBelongsToEveryPairWithTheSameSum) {
  const std::pair<std::int32_t, std::int32_t> wallets[] = {
      {0, 0},          {1, 1709251200}, {-5, -7},          {INT32_MAX, 1},
      {INT32_MIN, -1}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {7, INT32_MIN},
  };
  for (const auto& [count, time] : wallets) {
    const std::string chk = util_ItemInfo::makekeyCntDataChk(count, time);
    SCOPED_TRACE(std::to_string(count) + " " + std::to_string(time));
    EXPECT_TRUE(isLowerHexDigest(chk));
    EXPECT_TRUE(util_ItemInfo::keyCntDataChk(count, time, chk));
    // Moves one from time to count, so {1, 1709251200} becomes {2, 1709251199} with the same sum.
    // The unsigned step makes INT32_MAX + 1 wrap, where signed overflow would be undefined.
    const auto plusOne = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1u);
    const auto minusOne = static_cast<std::int32_t>(static_cast<std::uint32_t>(time) - 1u);
    EXPECT_TRUE(util_ItemInfo::keyCntDataChk(plusOne, minusOne, chk));
    EXPECT_FALSE(util_ItemInfo::keyCntDataChk(plusOne, time, chk));

    std::string upper = chk;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A digest of decimal digits alone would have no upper-case form, and the check below would
    // then fail for the wrong reason.
    ASSERT_NE(upper, chk);
    EXPECT_FALSE(util_ItemInfo::keyCntDataChk(count, time, upper));
    EXPECT_FALSE(util_ItemInfo::keyCntDataChk(count, time, chk + " "));
    EXPECT_FALSE(util_ItemInfo::keyCntDataChk(count, time, ""));
  }
}

}  // namespace
}  // namespace state_test
