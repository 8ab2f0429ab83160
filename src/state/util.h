// Shared time and digest utilities of the app.
//
// Time values are local Unix time: whole seconds from UNIX_EPOCH to the
// device's local wall-clock date and time, with no time-zone conversion on
// either side, so the value is the true Unix time shifted by the device's
// current UTC offset and jumps when the clock, the zone or daylight-saving time
// changes. Results outside 32 bits are clamped to the nearest 32-bit limit.
//
// calcMd5 gives the MD5 of a text's UTF-8 bytes as 32 lower-case hexadecimal
// digits. showAppXLog is the app's debug-log hook and discards its line.
// OpenLink hands a URL to the platform's link opener and reports nothing.
// Nothing here throws; all operations are static and keep no state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/date_time.h"

class util {
 public:
  util() = delete;

  // 1970-01-01 00:00:00.000, no time zone.
  static constexpr pel::DateTime UNIX_EPOCH{1970, 1, 1, 0, 0, 0, 0};

  // Whole seconds from UNIX_EPOCH to `dateTime`, its calendar fields taken as
  // they are; the fraction is dropped toward zero, the result clamped to 32 bits.
  static std::int32_t GetUnixTime(const pel::DateTime& dateTime);
  // The local Unix time now.
  static std::int32_t GetUnixTimeNOW();
  // The local Unix time now in plain decimal ("-5", "1700000000").
  static std::string GetUnixTimeString();
  // The local Unix time now in milliseconds: seconds × 1000 plus the whole
  // milliseconds of the current second, both from one reading of the clock.
  static std::int64_t get_msec();
  // MD5 of the UTF-8 bytes of `text` as 32 lower-case hexadecimal digits.
  static std::string calcMd5(std::string_view text);
  // Debug-log hook: the line goes nowhere.
  static void showAppXLog(std::string_view line);
  // Opens `url` with the app registered for it.
  static void OpenLink(std::string_view url);
};
