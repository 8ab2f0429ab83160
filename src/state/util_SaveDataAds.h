// Ad-unlock save data: which of the 16 lockable items are unlocked, kept in
// static members for the run and stored as a sealed file pair in the
// persistent data folder ("/FILENAME_SAVEDATA_Ads" and "/FILENAME_CHK_Ads"),
// with the same file handling as the item save data.
//
// The data file is one compact JSON object of 34 integer members in this
// order: "unixtime", then for each record position i = 0 ... 15 base<i>itemID
// and base<i>isUnLock, then "baseCnt" (16). The check file holds
// calcMd5(SAVE_HASH + JSON text). On reading, "baseCnt" says how many entries
// are read, and each entry is applied to every record with its item id; values
// applied before a failure stay applied. Main thread only; nothing throws.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct unlockAdsInfo {
  std::int32_t itemID = 0;
  std::int32_t isUnLock = 0;
  bool operator==(const unlockAdsInfo&) const = default;
};

class util_SaveDataAds {
 public:
  util_SaveDataAds() = delete;

  static constexpr int AdsLockCnt = 16;
  static inline const std::string KEY_KeyInitFileAds = "strKeyInitFileAds";
  static inline const std::string FILENAME_SAVEDATA_Ads = "FILENAME_SAVEDATA_Ads";
  static inline const std::string FILENAME_CHK_Ads = "FILENAME_CHK_Ads";
  static constexpr char SAVE_HASH[] = "Hc3nZ8yB5fJq1u";

  // The records as the class starts: ids 20000-20009 and 21000-21005, all locked.
  static constexpr std::array<unlockAdsInfo, AdsLockCnt> defaultRecords() {
    std::array<unlockAdsInfo, AdsLockCnt> records{};
    for (int i = 0; i < AdsLockCnt; ++i) records[i] = {i < 10 ? 20000 + i : 21000 + (i - 10), 0};
    return records;
  }

  static inline std::array<unlockAdsInfo, AdsLockCnt> g_unlockAdsInfobase = defaultRecords();

  // Unlocks every record with `itemID` and writes both files; false without
  // writing when no record has that id, or when the write fails.
  static bool setUnLockAds(std::int32_t itemID);
  // isUnLock of the last record with `itemID`, 0 if none.
  static std::int32_t getLockAdsStatus(std::int32_t itemID);
  // Fresh install: writes the records and sets "strKeyInitFileAds" to 1; otherwise loads.
  static bool initData();
  // Writes both files from the records.
  static bool saveData();
  // Reads both files into the records; true when both were read and the seal matched.
  static bool loadData();

  // Paths of the pair under the data folder now in force.
  static std::string dataFilePath();
  static std::string checkFilePath();
};
