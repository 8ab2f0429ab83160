/*
 * Clears leftovers first, then repairs the item pair and the ad-unlock pair.
 */
#include "state/start_up_recovery.h"

#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "state/sealed_pair.h"
#include "state/util_SaveData.h"
#include "state/util_SaveDataAds.h"

namespace pel {

void recoverSaveFiles() {
  pel::files::removeTemporaries(pel::paths::dataFolder());
  // The seal must be the one that store's saveData passes to write, so paths and seal go together.
  sealed_pair::recover(util_SaveData::dataFilePath(), util_SaveData::checkFilePath(), util_SaveData::SAVE_HASH);
  sealed_pair::recover(util_SaveDataAds::dataFilePath(), util_SaveDataAds::checkFilePath(),
                       util_SaveDataAds::SAVE_HASH);
}

}  // namespace pel
