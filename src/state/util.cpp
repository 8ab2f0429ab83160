/*
 * Turns calendar fields into clamped 32-bit seconds by integer arithmetic and passes the digest,
 * log and link calls on to the platform. GetUnixTimeNOW and get_msec feed a clock reading through
 * localDateTime into GetUnixTime, which subtracts two second counts from secondsFromEpoch; that in
 * turn rests on daysFromCivil.
 */
#include "state/util.h"

#include <algorithm>

#include "platform/codec/md5.h"
#include "platform/log/log.h"
#include "platform/share/link_opener.h"
#include "state/wall_clock.h"

namespace {

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  // Counting years from March puts the leap day last, so the month arithmetic needs no leap-year
  // case. For 1970-01-01 the year becomes 1969: era 4, yoe 369, mp 10, doy 306, doe 135080, and
  // 584388 + 135080 - 719468 = 0.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yoe = year - era * 400;
  const std::int64_t mp = month > 2 ? month - 3 : month + 9;
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Seconds of a date-time counted from 1970-01-01 00:00:00 of the same clock,
// with the fraction dropped toward zero.
std::int64_t secondsFromEpoch(const pel::DateTime& t) {
  const std::int64_t days = daysFromCivil(t.year, t.month, t.day);
  std::int64_t whole = days * 86400 + std::int64_t{t.hour} * 3600 + std::int64_t{t.minute} * 60 +
                       t.second;
  constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
  std::int64_t carry = t.nanosecond / kNanosPerSecond;
  std::int64_t fraction = t.nanosecond % kNanosPerSecond;
  if (fraction < 0) {
    fraction += kNanosPerSecond;
    carry -= 1;
  }
  whole += carry;  // whole + fraction/1e9 is the exact value, fraction in [0, 1e9)
  // The fraction was made non-negative, so a negative whole sits one too low: -0.5 s arrives as -1
  // + 0.5 and becomes 0.
  if (whole < 0 && fraction > 0) whole += 1;
  return whole;
}

std::int32_t clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

std::int32_t util::GetUnixTime(const pel::DateTime& dateTime) {
  return clamp32(secondsFromEpoch(dateTime) - secondsFromEpoch(UNIX_EPOCH));
}

std::int32_t util::GetUnixTimeNOW() { return GetUnixTime(pel::localDateTime(pel::readWallClock())); }

std::string util::GetUnixTimeString() {
  return std::to_string(static_cast<std::int64_t>(GetUnixTimeNOW()));
}

std::int64_t util::get_msec() {
  const pel::WallClockReading now = pel::readWallClock();
  // Held in 64 bits, since 32-bit seconds times 1000 could overflow.
  const std::int64_t seconds = GetUnixTime(pel::localDateTime(now));
  return seconds * 1000 + now.nanoseconds / 1'000'000;
}

std::string util::calcMd5(std::string_view text) { return pel::md5Hex(text); }

void util::showAppXLog(std::string_view line) { pel::log::discard(line); }

void util::OpenLink(std::string_view url) { pel::linkOpener().open(url); }
