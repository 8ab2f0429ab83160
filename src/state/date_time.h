// A calendar date and time of day with a fraction of a second and no time
// zone attached: the fields mean whatever clock they were read from.
//
// Fields are taken as they stand; the usual ranges are month 1-12, day 1-31,
// hour 0-23, minute and second 0-59, nanosecond 0-999'999'999.
#pragma once

#include <cstdint>

namespace pel {

struct DateTime {
  std::int32_t year = 1970;
  std::int32_t month = 1;
  std::int32_t day = 1;
  std::int32_t hour = 0;
  std::int32_t minute = 0;
  std::int32_t second = 0;
  std::int32_t nanosecond = 0;
};

}  // namespace pel
