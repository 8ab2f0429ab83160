// Fuzzes the item save data loader with arbitrary pairs of files. Whatever the
// files hold, loading must not crash, must never take an item id from the file,
// and whatever it left in memory must survive a save and a load unchanged.
#include <cstdlib>

#include "fuzz_support.h"
#include "state/util_SaveData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  util_SaveData::g_itemInfoStrArr = util_SaveData::defaultRecords();
  fuzz::writePair(bytes, size, util_SaveData::checkFilePath(), util_SaveData::dataFilePath());
  util_SaveData::loadData();

  const auto loaded = util_SaveData::g_itemInfoStrArr;
  for (int k = 0; k < util_SaveData::ImageItemCnt; ++k) {
    if (loaded[k].itemID != 100000 + k) std::abort();
  }
  if (!util_SaveData::saveData()) std::abort();
  util_SaveData::g_itemInfoStrArr = util_SaveData::defaultRecords();
  if (!util_SaveData::loadData()) std::abort();
  if (util_SaveData::g_itemInfoStrArr != loaded) std::abort();
  return 0;
}
