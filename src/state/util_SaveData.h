// Item save data: one record per picture of the gallery, kept in static
// members for the whole run and stored as a sealed file pair in the persistent
// data folder ("/FILENAME_SAVEDATA" and "/FILENAME_CHK").
//
// The data file is one compact JSON object of 66 integer members in this
// order: "unixtime" (local Unix time of the write), then per record in array
// order itemID<id>, i<id>isNew, i<id>isImgSave, i<id>ptnID, then "saveCnt" (16).
// The check file holds calcMd5(SAVE_HASH + JSON text). Both carry the UTF-8
// byte-order mark.
//
// saveData writes the data file, then the check file; true only when both
// were written. loadData applies what it reads even when it then returns
// false (missing or wrong seal, a bad member part-way); see loadData for which
// failures leave the records untouched. initData writes the records on a fresh
// install (preference "strKeyInitFile" 0) and loads them otherwise. The record
// operations look records up by item id; an unknown id changes nothing and
// reads as 0. Main thread only; nothing throws.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct itemInfoStr {
  std::int32_t isNew = 0;
  std::int32_t isImgSave = 0;
  std::int32_t itemID = 0;
  std::int32_t ptnID = 0;
  bool operator==(const itemInfoStr&) const = default;
};

class util_SaveData {
 public:
  util_SaveData() = delete;

  static constexpr int ImageItemCnt = 16;
  static inline const std::string KEY_KeyInitFile = "strKeyInitFile";
  static inline const std::string KEY_KeyFirstAcc = "strKeyFirstAcc";
  static inline const std::string FILENAME_SAVEDATA = "FILENAME_SAVEDATA";
  static inline const std::string FILENAME_CHK = "FILENAME_CHK";
  static constexpr char SAVE_HASH[] = "Qm7vT2kXp9Lr4sWd";

  // The records as the class starts: item ids 100000 + k, pattern 200000.
  static constexpr std::array<itemInfoStr, ImageItemCnt> defaultRecords() {
    std::array<itemInfoStr, ImageItemCnt> records{};
    for (int k = 0; k < ImageItemCnt; ++k) records[k] = {0, 0, 100000 + k, 200000};
    return records;
  }

  static inline std::int32_t g_selectItemID = 100000;
  static inline std::array<itemInfoStr, ImageItemCnt> g_itemInfoStrArr = defaultRecords();
  static inline std::int32_t g_isStart = 0;
  static inline std::int32_t g_isFirstAcc = 0;

  // Fresh install: writes the records and sets "strKeyInitFile" to 1; otherwise loads.
  static bool initData();
  // Writes both files from the records.
  static bool saveData();
  // Reads both files into the records; true when both were read and the seal matched.
  static bool loadData();

  // isImgSave of the record with `itemID`, 0 if none.
  static std::int32_t chkSaveInfo(std::int32_t itemID);
  // Sets isImgSave to 1 in the record with `itemID` (memory only).
  static void setSaveInfo(std::int32_t itemID);
  // ptnID of the record with `itemID`, 0 if none.
  static std::int32_t chkPtnID(std::int32_t itemID);
  // Sets ptnID of the record with `itemID` (memory only).
  static void setPtnID(std::int32_t itemID, std::int32_t ptnID);

  // Paths of the pair under the data folder now in force.
  static std::string dataFilePath();
  static std::string checkFilePath();
};
