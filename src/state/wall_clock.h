// The device's wall clock as the time utilities read it.
//
// A reading is the true time since 1970-01-01 00:00:00 UTC. The real source is
// the system's CLOCK_REALTIME; tests install a source of their own to drive the
// clock. localDateTime() turns a reading into the device's local calendar
// fields under the time zone now in force (TZ, tzset).
#pragma once

#include <cstdint>

#include "state/date_time.h"

namespace pel {

struct WallClockReading {
  std::int64_t seconds = 0;
  std::int32_t nanoseconds = 0;  // 0 to 999'999'999
};

using WallClockSource = WallClockReading (*)();

// One reading of the clock now in force.
WallClockReading readWallClock();
// Installs a clock source; nullptr restores the system clock.
void setWallClockSource(WallClockSource source);
// The local calendar fields of a reading. When the reading lies outside what
// the system's calendar conversion handles, the fields of the UTC date are
// given instead and an error line is logged.
DateTime localDateTime(WallClockReading reading);

}  // namespace pel
