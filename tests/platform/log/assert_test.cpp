// PEL_ASSERT where assertions are active: a false condition aborts with the
// place, the condition and the message; a true one does nothing.
#undef PELLORIA_ASSERTIONS
#define PELLORIA_ASSERTIONS 1
#include "platform/log/assert.h"

#include <gtest/gtest.h>

namespace {

int checkedHalf(int even) {
  PEL_ASSERT(even % 2 == 0, "only even numbers are halved");
  return even / 2;
}

TEST(AssertDeathTest, AFalseConditionAbortsNamingPlaceConditionAndMessage) {
  EXPECT_EQ(checkedHalf(4), 2);
  EXPECT_DEATH(checkedHalf(3), "assert_test.cpp:[0-9]+: assertion failed: even % 2 == 0 \\(only even numbers are halved\\)");
}

}  // namespace
