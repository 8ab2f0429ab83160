/*
 * Keeps the unlock flags in a static array and carries them to and from their own sealed pair.
 * Unlocking goes through setUnLockAds, which marks matching records and saves at once, so callers
 * need no separate saveData. loadData matches file entries to records by item id and checks the
 * digest after applying them. A load replaces flags in memory, so initData belongs before the
 * first unlock.
 */
#include "state/util_SaveDataAds.h"

#include <nlohmann/json.hpp>

#include "platform/storage/paths.h"
#include "state/sealed_pair.h"
#include "state/state_log.h"
#include "state/util.h"

static_assert(sizeof(util_SaveDataAds::SAVE_HASH) - 1 == 14, "the ad-unlock seal has 14 characters");

namespace {

// Position 3 with field itemID gives base3itemID; the number is the array index, not the item id.
std::string memberName(int position, const char* field) {
  return "base" + std::to_string(position) + field;
}

bool loadFailed(const std::string& why) {
  pel::log::error(pel::state_log::kUnlockDataNotLoaded, why);
  return false;
}

}  // namespace

std::string util_SaveDataAds::dataFilePath() {
  return pel::paths::dataFolder() + "/" + FILENAME_SAVEDATA_Ads;
}
std::string util_SaveDataAds::checkFilePath() {
  return pel::paths::dataFolder() + "/" + FILENAME_CHK_Ads;
}

bool util_SaveDataAds::setUnLockAds(std::int32_t itemID) {
  bool matched = false;
  for (unlockAdsInfo& record : g_unlockAdsInfobase) {
    if (record.itemID != itemID) continue;
    record.isUnLock = 1;
    matched = true;
  }
  if (!matched) {
    util::showAppXLog("iiiiiiiiii" + std::to_string(itemID));
    return false;
  }
  // The flag stays set in memory when this write fails, so getLockAdsStatus then reports the item
  // unlocked although the result is false.
  return saveData();
}

std::int32_t util_SaveDataAds::getLockAdsStatus(std::int32_t itemID) {
  std::int32_t status = 0;
  for (const unlockAdsInfo& record : g_unlockAdsInfobase) {
    if (record.itemID == itemID) status = record.isUnLock;
  }
  return status;
}

bool util_SaveDataAds::initData() {
  return pel::sealed_pair::initStore(
      {KEY_KeyInitFileAds, &saveData, &loadData, dataFilePath(), checkFilePath(), SAVE_HASH});
}

bool util_SaveDataAds::saveData() {
  const std::int32_t now = util::GetUnixTimeNOW();
  pel::sealed_pair::Json doc = pel::sealed_pair::Json::object();
  doc["unixtime"] = now;
  for (int i = 0; i < AdsLockCnt; ++i) {
    doc[memberName(i, "itemID")] = g_unlockAdsInfobase[i].itemID;
    doc[memberName(i, "isUnLock")] = g_unlockAdsInfobase[i].isUnLock;
  }
  doc["baseCnt"] = AdsLockCnt;
  return pel::sealed_pair::write(dataFilePath(), checkFilePath(), SAVE_HASH, doc.dump());
}

bool util_SaveDataAds::loadData() {
  bool result = true;
  std::string storedDigest;
  if (!pel::sealed_pair::readText(checkFilePath(), storedDigest)) {
    storedDigest.clear();
    result = loadFailed("cannot read " + checkFilePath());
  }
  util::showAppXLog(storedDigest);
  // An empty but readable check file logs nothing at this point; the digest comparison at the end
  // reports it if reading gets that far.
  if (storedDigest.empty()) result = false;

  std::string text;
  if (!pel::sealed_pair::readText(dataFilePath(), text)) return loadFailed("cannot read " + dataFilePath());
  util::showAppXLog(text);
  pel::sealed_pair::Json doc;
  if (!pel::sealed_pair::parseObject(text, doc)) return loadFailed("the data file is not a JSON object");
  std::int32_t unused = 0;
  std::int32_t count = 0;
  if (!pel::sealed_pair::readInt32(doc, "unixtime", unused) ||
      !pel::sealed_pair::readInt32(doc, "baseCnt", count))
    return loadFailed("\"unixtime\" or \"baseCnt\" is missing or not a 32-bit integer");

  // The file's count drives the loop: 0 or less reads no entry, and 17 with only 16 entries stored
  // fails at base16itemID.
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t id = 0;
    std::int32_t unlocked = 0;
    if (!pel::sealed_pair::readInt32(doc, memberName(i, "itemID"), id) ||
        !pel::sealed_pair::readInt32(doc, memberName(i, "isUnLock"), unlocked))
      return loadFailed("entry " + std::to_string(i) + " is missing or not 32-bit integers");
    for (unlockAdsInfo& record : g_unlockAdsInfobase) {
      // Ids without a record are passed over; when two entries share an id, the later one wins.
      if (record.itemID == id) record.isUnLock = unlocked;
    }
  }

  // The digest covers the text as read, not the parsed object, so even a change of spacing makes
  // it differ.
  const std::string computed = pel::sealed_pair::digestOf(SAVE_HASH, text);
  util::showAppXLog(computed + " " + storedDigest + " " + (result ? "true" : "false"));
  if (computed != storedDigest) return loadFailed("the check file does not match the data file");
  return result;
}
