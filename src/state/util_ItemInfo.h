// Key wallet: how many keys the user holds and the local Unix time of the
// latest grant, kept in static members for the run (both start at 0).
//
// The wallet is stored by the key panels in the preference store together with
// a check value: calcMd5 of the decimal text of the 32-bit wrapping sum
// KeyCount + KeyTime followed by the 12-character seal rfdf5bA5. The check
// value depends on the sum only. Nothing here throws.
#pragma once

#include <cstdint>
#include <string>

class util_ItemInfo {
 public:
  util_ItemInfo() = delete;

  static inline const std::string KEY_KeyCount_SETTING = "strKeyCount";
  static inline const std::string KEY_KeyTime_SETTING = "strKeyTime";
  static inline const std::string KEY_KeyCountChk_SETTING = "strKeyCntChk";
  static constexpr char rfdf5bA5[] = "Vg6tR0eNw2Ka";

  static inline std::int32_t m_KeyCount = 0;
  static inline std::int32_t m_KeyTime = 0;

  // The check value of a count and a time: 32 lower-case hexadecimal digits.
  static std::string makekeyCntDataChk(std::int32_t KeyCount, std::int32_t KeyTime);
  // True when `KeyCountChk` is exactly the check value of `KeyCount` and `KeyTime`.
  static bool keyCntDataChk(std::int32_t KeyCount, std::int32_t KeyTime, const std::string& KeyCountChk);
};
