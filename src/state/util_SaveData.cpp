/*
 * Moves the picture records between the static array and the sealed pair on disk, and answers
 * lookups by item id. saveData serialises the array and leaves digest and file replacement to
 * sealed_pair::write; loadData copies the file's values into the array and compares the digest
 * last. A load overwrites what the setters changed, so initData belongs before them and saveData
 * after.
 */
#include "state/util_SaveData.h"

#include <nlohmann/json.hpp>

#include "platform/storage/paths.h"
#include "state/sealed_pair.h"
#include "state/state_log.h"
#include "state/util.h"

static_assert(sizeof(util_SaveData::SAVE_HASH) - 1 == 16, "the item seal has 16 characters");

namespace {

// The pointer goes into the static array, so writing through it changes the record itself; null
// means no record has the id.
itemInfoStr* findRecord(std::int32_t itemID) {
  for (itemInfoStr& record : util_SaveData::g_itemInfoStrArr) {
    if (record.itemID == itemID) return &record;
  }
  return nullptr;
}

std::string idText(const itemInfoStr& record) { return std::to_string(record.itemID); }

bool loadFailed(const std::string& why) {
  pel::log::error(pel::state_log::kItemDataNotLoaded, why);
  return false;
}

}  // namespace

std::string util_SaveData::dataFilePath() { return pel::paths::dataFolder() + "/" + FILENAME_SAVEDATA; }
std::string util_SaveData::checkFilePath() { return pel::paths::dataFolder() + "/" + FILENAME_CHK; }

bool util_SaveData::initData() {
  return pel::sealed_pair::initStore({KEY_KeyInitFile, &saveData, &loadData, dataFilePath(), checkFilePath(), SAVE_HASH});
}

bool util_SaveData::saveData() {
  const std::int32_t now = util::GetUnixTimeNOW();
  // An ordered object keeps members in the order assigned here; moving an assignment changes the
  // text and so its digest.
  pel::sealed_pair::Json doc = pel::sealed_pair::Json::object();
  doc["unixtime"] = now;
  for (const itemInfoStr& record : g_itemInfoStrArr) {
    const std::string id = idText(record);
    doc["itemID" + id] = record.itemID;
    doc["i" + id + "isNew"] = record.isNew;
    doc["i" + id + "isImgSave"] = record.isImgSave;
    doc["i" + id + "ptnID"] = record.ptnID;
  }
  doc["saveCnt"] = ImageItemCnt;
  return pel::sealed_pair::write(dataFilePath(), checkFilePath(), SAVE_HASH, doc.dump());
}

bool util_SaveData::loadData() {
  bool result = true;
  std::string storedDigest;
  if (!pel::sealed_pair::readText(checkFilePath(), storedDigest)) {
    // Reading goes on without a check file, so the records can still take the stored values while
    // the result stays false.
    storedDigest.clear();
    result = loadFailed("cannot read " + checkFilePath());
  }
  if (storedDigest.empty()) result = false;

  std::string text;
  if (!pel::sealed_pair::readText(dataFilePath(), text)) return loadFailed("cannot read " + dataFilePath());
  pel::sealed_pair::Json doc;
  if (!pel::sealed_pair::parseObject(text, doc)) return loadFailed("the data file is not a JSON object");
  // Both members must be present, but their values are not used: the array, not saveCnt, decides
  // which records are read.
  std::int32_t unused = 0;
  if (!pel::sealed_pair::readInt32(doc, "saveCnt", unused) ||
      !pel::sealed_pair::readInt32(doc, "unixtime", unused))
    return loadFailed("\"saveCnt\" or \"unixtime\" is missing or not a 32-bit integer");

  for (itemInfoStr& record : g_itemInfoStrArr) {
    const std::string id = idText(record);
    // A record the file does not list keeps its values in memory.
    if (!doc.contains("itemID" + id)) continue;
    for (auto [field, name] : {std::pair{&itemInfoStr::isNew, "isNew"},
                               std::pair{&itemInfoStr::isImgSave, "isImgSave"},
                               std::pair{&itemInfoStr::ptnID, "ptnID"}}) {
      const std::string member = "i" + id + name;
      // Values go straight into the record: if i100003ptnID is bad, records 100000 to 100002
      // already hold the file's values.
      if (!pel::sealed_pair::readInt32(doc, member, record.*field))
        return loadFailed("\"" + member + "\" is missing or not a 32-bit integer");
    }
  }

  // Compared only after the records were filled, so a false result does not mean they are
  // unchanged.
  if (pel::sealed_pair::digestOf(SAVE_HASH, text) != storedDigest)
    return loadFailed("the check file does not match the data file");
  return result;
}

std::int32_t util_SaveData::chkSaveInfo(std::int32_t itemID) {
  const itemInfoStr* record = findRecord(itemID);
  return record ? record->isImgSave : 0;
}

void util_SaveData::setSaveInfo(std::int32_t itemID) {
  if (itemInfoStr* record = findRecord(itemID)) record->isImgSave = 1;
}

std::int32_t util_SaveData::chkPtnID(std::int32_t itemID) {
  const itemInfoStr* record = findRecord(itemID);
  return record ? record->ptnID : 0;
}

void util_SaveData::setPtnID(std::int32_t itemID, std::int32_t ptnID) {
  if (itemInfoStr* record = findRecord(itemID)) record->ptnID = ptnID;
}
