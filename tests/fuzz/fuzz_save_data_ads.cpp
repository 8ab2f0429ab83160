// Fuzzes the ad-unlock save data loader with arbitrary pairs of files. Loading
// must not crash, must never change an item id, and whatever it left in memory
// must survive a save and a load unchanged.
#include <cstdlib>

#include "fuzz_support.h"
#include "state/util_SaveDataAds.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  util_SaveDataAds::g_unlockAdsInfobase = util_SaveDataAds::defaultRecords();
  fuzz::writePair(bytes, size, util_SaveDataAds::checkFilePath(), util_SaveDataAds::dataFilePath());
  util_SaveDataAds::loadData();

  const auto loaded = util_SaveDataAds::g_unlockAdsInfobase;
  const auto defaults = util_SaveDataAds::defaultRecords();
  for (int i = 0; i < util_SaveDataAds::AdsLockCnt; ++i) {
    if (loaded[i].itemID != defaults[i].itemID) std::abort();
  }
  if (!util_SaveDataAds::saveData()) std::abort();
  util_SaveDataAds::g_unlockAdsInfobase = defaults;
  if (!util_SaveDataAds::loadData()) std::abort();
  if (util_SaveDataAds::g_unlockAdsInfobase != loaded) std::abort();
  return 0;
}
