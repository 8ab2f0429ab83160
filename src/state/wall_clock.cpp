/*
 * Reads the time through a replaceable source and converts readings to calendar fields. Each read
 * calls the function pointer held in currentSource, so a new source takes effect from the next
 * read. Conversion uses the system's time-zone rules and falls back to its own UTC arithmetic when
 * those fail.
 */
#include "state/wall_clock.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "state/state_log.h"

namespace pel {

namespace {

WallClockReading systemClock() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return {static_cast<std::int64_t>(now.tv_sec), static_cast<std::int32_t>(now.tv_nsec)};
}

// Years beyond the 32-bit field are held at its limits.
std::int32_t clampYear(std::int64_t year) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(year, INT32_MIN, INT32_MAX));
}

// Returns a reference so that setWallClockSource can assign through it; the static is set up on
// first use, before any read.
WallClockSource& currentSource() {
  static WallClockSource source = &systemClock;
  return source;
}

// Calendar date of a day count from 1970-01-01 (proleptic Gregorian).
void civilFromDays(std::int64_t days, DateTime& out) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  // The last term matters only on the final day of a 400-year era: doe 146096 would otherwise give
  // year 400 instead of 399.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  out.year = clampYear(yoe + era * 400 + (month <= 2 ? 1 : 0));
  out.month = static_cast<std::int32_t>(month);
  out.day = static_cast<std::int32_t>(doy - (153 * mp + 2) / 5 + 1);
}

DateTime utcDateTime(WallClockReading reading) {
  DateTime out;
  std::int64_t days = reading.seconds / 86400;
  std::int64_t rest = reading.seconds % 86400;
  // Remainders of negative readings are negative. Second -1 becomes rest 86399 on day -1, which is
  // 23:59:59 on 1969-12-31.
  if (rest < 0) {
    rest += 86400;
    days -= 1;
  }
  civilFromDays(days, out);
  out.hour = static_cast<std::int32_t>(rest / 3600);
  out.minute = static_cast<std::int32_t>(rest / 60 % 60);
  out.second = static_cast<std::int32_t>(rest % 60);
  out.nanosecond = reading.nanoseconds;
  return out;
}

}  // namespace

WallClockReading readWallClock() { return currentSource()(); }

void setWallClockSource(WallClockSource source) {
  currentSource() = source ? source : &systemClock;
}

DateTime localDateTime(WallClockReading reading) {
  const std::time_t seconds = static_cast<std::time_t>(reading.seconds);
  std::tm local{};
  // The call returns null when the year does not fit tm_year; local must not be used then.
  if (::localtime_r(&seconds, &local) == nullptr) {
    pel::log::error(state_log::kNoLocalTime, std::to_string(reading.seconds));
    return utcDateTime(reading);
  }
  DateTime out;
  // tm_year counts from 1900 and tm_mon from 0. Widening first keeps the addition from overflowing
  // near the int limit.
  out.year = clampYear(static_cast<std::int64_t>(local.tm_year) + 1900);
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  out.second = local.tm_sec;
  out.nanosecond = reading.nanoseconds;
  return out;
}

}  // namespace pel
