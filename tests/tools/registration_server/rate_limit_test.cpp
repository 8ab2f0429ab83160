// The limit on new registrations per address, on a clock the test drives.
#include "rate_limit.h"

#include <gtest/gtest.h>

namespace registration {
namespace {

using namespace std::chrono_literals;
using Clock = RegistrationLimit::Clock;

// Drives RegistrationLimit with time points passed to allow(), so hours pass without waiting and
// results don't depend on the machine's speed. The cases cover the burst and its refill, how
// addresses are grouped, and the bound on the table.
TEST(RegistrationLimit, ABurstThenOneEachIntervalPerAddress) {
  RegistrationLimit limit(3);  // a burst of 3, then one every 20 s
  const Clock::time_point t0{};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.allow("10.0.0.1", t0));
  EXPECT_FALSE(limit.allow("10.0.0.1", t0));
  EXPECT_TRUE(limit.allow("10.0.0.2", t0)) << "other addresses have their own";
  // 60 s divided by 3 is 20 s per registration, so 19 s is too early. The refusals in between
  // don't push the next one back.
  EXPECT_FALSE(limit.allow("10.0.0.1", t0 + 19s));
  EXPECT_TRUE(limit.allow("10.0.0.1", t0 + 20s));
  EXPECT_FALSE(limit.allow("10.0.0.1", t0 + 21s));
  // An hour would earn 180 registrations, but only the burst of 3 is kept.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.allow("10.0.0.1", t0 + 1h)) << "never more than the burst";
  EXPECT_FALSE(limit.allow("10.0.0.1", t0 + 1h));
}

TEST(RegistrationLimit, IPv6CountsByItsNetwork) {
  RegistrationLimit limit(1);
  const Clock::time_point t0{};
  EXPECT_TRUE(limit.allow("2001:db8:1:2::1", t0));
  // Both addresses share the first four groups, 2001:db8:1:2, which are the 64 bits that count.
  EXPECT_FALSE(limit.allow("2001:db8:1:2:ffff::9", t0)) << "the same /64";
  EXPECT_TRUE(limit.allow("2001:db8:1:3::1", t0));
  EXPECT_EQ(limitKey("127.0.0.1"), "127.0.0.1");
}

TEST(RegistrationLimit, ZeroIsNoLimitAndTheTableStaysBounded) {
  RegistrationLimit none(0);
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(none.allow("10.0.0.1", Clock::time_point{}));

  RegistrationLimit limit(2, 100);
  const Clock::time_point t0{};
  for (int i = 0; i < 1000; ++i) limit.allow("10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250), t0);
  EXPECT_LE(limit.addressesKept(), 100u);
  // These two calls use up the burst of 2. Had the full table dropped this address, it would start
  // with a new burst and the third call would pass.
  limit.allow("10.9.9.9", t0);
  limit.allow("10.9.9.9", t0);
  EXPECT_FALSE(limit.allow("10.9.9.9", t0)) << "an address just seen is kept";
}

}  // namespace
}  // namespace registration
