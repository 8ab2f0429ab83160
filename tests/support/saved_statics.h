// A guard for the app-wide statics of the saved state: the selected item,
// the item records, the start and first-access marks, the ad-unlock records
// and the key wallet. Whatever a test does to them, they are back as they
// were when the guard ends.
#pragma once

#include <array>
#include <cstdint>

#include "state/util_ItemInfo.h"
#include "state/util_SaveData.h"
#include "state/util_SaveDataAds.h"

namespace pel::test {

class SavedStatics {
 public:
  SavedStatics() = default;
  SavedStatics(const SavedStatics&) = delete;
  SavedStatics& operator=(const SavedStatics&) = delete;
  ~SavedStatics() {
    util_SaveData::g_selectItemID = select_;
    util_SaveData::g_itemInfoStrArr = items_;
    util_SaveData::g_isStart = start_;
    util_SaveData::g_isFirstAcc = firstAcc_;
    util_SaveDataAds::g_unlockAdsInfobase = ads_;
    util_ItemInfo::m_KeyCount = count_;
    util_ItemInfo::m_KeyTime = time_;
  }

 private:
  std::int32_t select_ = util_SaveData::g_selectItemID;
  std::array<itemInfoStr, util_SaveData::ImageItemCnt> items_ = util_SaveData::g_itemInfoStrArr;
  std::int32_t start_ = util_SaveData::g_isStart;
  std::int32_t firstAcc_ = util_SaveData::g_isFirstAcc;
  std::array<unlockAdsInfo, util_SaveDataAds::AdsLockCnt> ads_ = util_SaveDataAds::g_unlockAdsInfobase;
  std::int32_t count_ = util_ItemInfo::m_KeyCount;
  std::int32_t time_ = util_ItemInfo::m_KeyTime;
};

}  // namespace pel::test
