/*
 * Checks the item save: sixteen records in one global array, stored as a JSON data file beside a
 * check file with the digest of a seal and that JSON. initData chooses between writing the pair
 * and loading it by a preference, which it sets once there is a good pair on disk. Tests compare
 * whole files, feed the loader damaged ones and make real writes fail. A malformed document is
 * refused before any record changes, while a seal that does not match makes loadData return false
 * with the records already applied. A save replaces the data file first and the check file second.
 */
#include "state/util_SaveData.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/log/log.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "state/state_log.h"
#include "state_fixture.h"

namespace state_test {
namespace {

using Records = std::array<itemInfoStr, util_SaveData::ImageItemCnt>;
using Json = nlohmann::ordered_json;

// Records with a distinct value in every field, unlike the defaults.
Records distinctRecords() {
  Records records = util_SaveData::defaultRecords();
  for (int k = 0; k < util_SaveData::ImageItemCnt; ++k) {
    // The two flags are opposites in each record, so a mix-up between them shows. The item ids
    // keep their defaults, because records are looked up by them.
    records[k].isNew = k % 2;
    records[k].isImgSave = 1 - k % 2;
    records[k].ptnID = 300000 + k;
  }
  return records;
}

// The data-file object a save of `records` produces, built member by member.
Json dataObject(const Records& records) {
  // Built without the code under test, so the comparison covers member names and order too. Record
  // 100002 gives itemID100002, i100002isNew, i100002isImgSave and i100002ptnID, in that order.
  Json doc = Json::object();
  doc["unixtime"] = kFixedSeconds;
  for (const itemInfoStr& r : records) {
    const std::string id = std::to_string(r.itemID);
    doc["itemID" + id] = r.itemID;
    doc["i" + id + "isNew"] = r.isNew;
    doc["i" + id + "isImgSave"] = r.isImgSave;
    doc["i" + id + "ptnID"] = r.ptnID;
  }
  doc["saveCnt"] = 16;
  return doc;
}

class SaveDataTest : public StateTest {
 protected:
  std::string dataPath() const { return util_SaveData::dataFilePath(); }
  std::string checkPath() const { return util_SaveData::checkFilePath(); }
  void writePair(const std::string& json) {
    writeSealedPair(dataPath(), checkPath(), util_SaveData::SAVE_HASH, json);
  }
  // A reference to the live global array, so assigning to it sets what the next save writes.
  Records& records() { return util_SaveData::g_itemInfoStrArr; }
};

TEST_F(SaveDataTest, StartsWithTheDefaultRecordsAndFlags) {
  EXPECT_EQ(util_SaveData::g_selectItemID, 100000);
  EXPECT_EQ(util_SaveData::g_isStart, 0);
  EXPECT_EQ(util_SaveData::g_isFirstAcc, 0);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(records()[k], (itemInfoStr{0, 0, 100000 + k, 200000}));
}

TEST_F(SaveDataTest, FreshInstallWritesTheDefaultPairAndSetsThePreference) {
  ASSERT_TRUE(util_SaveData::initData());
  EXPECT_EQ(pel::prefs().getInt("strKeyInitFile"), 1);
  // A second store reading the same file shows that the preference reached the disk and not just
  // the memory of the first.
  pel::Preferences persisted(pel::prefs().file());
  ASSERT_TRUE(persisted.load());
  EXPECT_EQ(persisted.getInt("strKeyInitFile"), 1);

  EXPECT_EQ(dataPath(), data_.file("FILENAME_SAVEDATA"));
  EXPECT_EQ(checkPath(), data_.file("FILENAME_CHK"));
  const std::string data = readRaw(dataPath());
  ASSERT_TRUE(data.starts_with(kBom));
  const std::string json = data.substr(3);
  const Json doc = Json::parse(json);
  EXPECT_EQ(json, doc.dump());  // compact: no spaces, no line breaks
  EXPECT_EQ(json, dataObject(util_SaveData::defaultRecords()).dump());
  std::vector<std::string> names = memberNames(json);
  // One unixtime, four members for each of 16 records and one saveCnt make 66, which puts the
  // first record at positions 1 to 4.
  ASSERT_EQ(names.size(), 66u);
  EXPECT_EQ(names.front(), "unixtime");
  EXPECT_EQ(names[1], "itemID100000");
  EXPECT_EQ(names[4], "i100000ptnID");
  EXPECT_EQ(names.back(), "saveCnt");
  EXPECT_EQ(doc["saveCnt"], 16);
  for (int k = 0; k < 16; ++k) {
    const std::string id = std::to_string(100000 + k);
    EXPECT_EQ(doc["i" + id + "ptnID"], 200000);
    EXPECT_EQ(doc["i" + id + "isNew"], 0);
    EXPECT_EQ(doc["i" + id + "isImgSave"], 0);
  }

  const std::string check = readRaw(checkPath());
  ASSERT_TRUE(check.starts_with(kBom));
  EXPECT_TRUE(isLowerHexDigest(check.substr(3))) << check;
  EXPECT_EQ(check.substr(3), util::calcMd5(util_SaveData::SAVE_HASH + json));
}

TEST_F(SaveDataTest, LaterStartsLoadTheSavedRecords) {
  records() = distinctRecords();
  // With the preference unset, initData saves what the records hold at that moment; it does not
  // reset them first.
  ASSERT_TRUE(util_SaveData::initData());  // fresh: writes the distinct records
  // Puts the defaults back so that the distinct values can come only from the file.
  records() = util_SaveData::defaultRecords();
  ASSERT_TRUE(util_SaveData::initData());  // preference 1: loads them back
  EXPECT_EQ(records(), distinctRecords());
}

// Preferences lost beside a pair on disk: a matching pair is the user's data
// and is loaded (and the preference set again); anything else is replaced by
// the defaults as on a fresh install.
TEST_F(SaveDataTest, AClearedPreferenceLoadsAMatchingPairAndRewritesAnyOther) {
  const std::string saved = dataObject(distinctRecords()).dump();
  const struct {
    const char* name;
    std::string data, check;
    bool loadsThePair;
  } cases[] = {
      {"matching pair", kBom + saved, kBom + util::calcMd5(util_SaveData::SAVE_HASH + saved), true},
      {"seal does not match", kBom + saved, kBom + util::calcMd5(std::string("another") + saved), false},
      {"no check file", kBom + saved, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own files, no preference and default records. The call to initData below
    // sets the preference to 1, and if that stayed, the next case would take the ordinary loading
    // path.
    pel::files::deleteFile(checkPath());
    writeRaw(dataPath(), c.data);
    if (!c.check.empty()) writeRaw(checkPath(), c.check);
    pel::prefs().deleteAll();
    records() = util_SaveData::defaultRecords();
    pel::LogCapture log;
    ASSERT_TRUE(util_SaveData::initData());
    EXPECT_EQ(pel::prefs().getInt("strKeyInitFile"), 1);
    if (c.loadsThePair) {
      EXPECT_EQ(records(), distinctRecords());
      EXPECT_EQ(readRaw(dataPath()), c.data);  // left as it was, not overwritten
      // Loading a pair whose preference is gone is reported once in the log, although initData
      // succeeds.
      EXPECT_EQ(log.errorCount(pel::state_log::kSealedSaveWithoutKey), 1);
    } else {
      // loadData on its own would leave the distinct records in memory when the seal does not
      // match. Here the defaults must stand both in memory and on disk.
      EXPECT_EQ(records(), util_SaveData::defaultRecords());
      EXPECT_EQ(readRaw(dataPath()), kBom + dataObject(util_SaveData::defaultRecords()).dump());
    }
  }
}

// The whole road of the fault: a damaged preference file at start-up with no
// good copy of it must not cost the user their saved pictures.
TEST_F(SaveDataTest, ADamagedPreferenceFileKeepsTheSavedRecords) {
  records() = distinctRecords();
  ASSERT_TRUE(util_SaveData::initData());
  // Both the preference file and its last good copy go, so there is nothing to restore the key
  // from. The text written next is JSON cut off in the middle.
  for (const char* name : {"preferences.json", "preferences.json.last"}) pel::files::deleteFile(data_.file(name));
  writeRaw(data_.file("preferences.json"), "{\"strKeyInitFile\": {\"int\": 1");
  // Without this the store in memory would still hold the 1 from the first start, and the damaged
  // file would not matter.
  pel::rebindPrefs();
  records() = util_SaveData::defaultRecords();
  ASSERT_TRUE(util_SaveData::initData());
  EXPECT_EQ(records(), distinctRecords());
  // By distinctRecords, record 0 has isImgSave 1 - 0 = 1, record 1 has 1 - 1 = 0, and record 5 has
  // ptnID 300000 + 5.
  EXPECT_EQ(util_SaveData::chkSaveInfo(100000), 1);
  EXPECT_EQ(util_SaveData::chkSaveInfo(100001), 0);
  EXPECT_EQ(util_SaveData::chkPtnID(100005), 300005);
  EXPECT_EQ(pel::prefs().getInt("strKeyInitFile"), 1);
}

TEST_F(SaveDataTest, ReadingBackASavedPairReturnsTrueAndChangesNothing) {
  util_SaveData::setSaveInfo(100003);
  util_SaveData::setPtnID(100007, 200005);
  records()[9].isNew = 1;
  records()[10].ptnID = INT32_MIN;
  records()[11].ptnID = INT32_MAX;
  // A copy, since records() refers to the very array that loadData writes into.
  const Records saved = records();
  ASSERT_TRUE(util_SaveData::saveData());
  EXPECT_TRUE(util_SaveData::loadData());
  EXPECT_EQ(records(), saved);
}

TEST_F(SaveDataTest, OneChangedDigitFailsTheSealButItsValueIsLoaded) {
  ASSERT_TRUE(util_SaveData::saveData());
  std::string data = readRaw(dataPath());
  // The replacement differs in one digit, so the document stays valid JSON with every member in
  // place and only the digest is off.
  const std::string from = "\"i100002ptnID\":200000";
  const auto at = data.find(from);
  ASSERT_NE(at, std::string::npos);
  data.replace(at, from.size(), "\"i100002ptnID\":200001");
  writeRaw(dataPath(), data);

  EXPECT_FALSE(util_SaveData::loadData());
  EXPECT_EQ(util_SaveData::chkPtnID(100002), 200001);
}

TEST_F(SaveDataTest, ARecordWithoutMembersInTheFileKeepsItsValues) {
  Json doc = dataObject(distinctRecords());
  for (const char* name : {"itemID100003", "i100003isNew", "i100003isImgSave", "i100003ptnID"})
    doc.erase(name);
  writePair(doc.dump());
  // Values found neither in the defaults nor in the file, so a reset or an overwritten record
  // would be noticed.
  records()[3] = {1, 1, 100003, 777};

  // The file says saveCnt 16 with 15 records present and still loads: the count is not held
  // against the records found. The seal matches because it was made from the shortened text.
  EXPECT_TRUE(util_SaveData::loadData());
  Records expected = distinctRecords();
  expected[3] = {1, 1, 100003, 777};
  EXPECT_EQ(records(), expected);
}

TEST_F(SaveDataTest, TheItemIdMemberDecidesAndItsValueIsIgnored) {
  Json doc = dataObject(distinctRecords());
  // A string where a number usually stands. The member only has to be there for the record to be
  // read, and the id in memory stays 100004.
  doc["itemID100004"] = "anything";
  doc["i100005isNew"] = 1;  // no itemID100005: the record is skipped
  doc.erase("itemID100005");
  writePair(doc.dump());

  EXPECT_TRUE(util_SaveData::loadData());
  Records expected = distinctRecords();
  // Without its itemID member the whole record is passed over, including the isNew, isImgSave and
  // ptnID members that are still in the file.
  expected[5] = util_SaveData::defaultRecords()[5];
  EXPECT_EQ(records(), expected);
}

TEST_F(SaveDataTest, FilesWithoutTheByteOrderMarkReadTheSame) {
  const std::string json = dataObject(distinctRecords()).dump();
  // The digest is of the JSON alone in each combination, so a mark on either file must be dropped
  // before digesting or comparing.
  const std::string digest = util::calcMd5(util_SaveData::SAVE_HASH + json);
  for (const auto& [dataMark, checkMark] :
       {std::pair{"", ""}, std::pair{"", "\xEF\xBB\xBF"}, std::pair{"\xEF\xBB\xBF", ""}}) {
    records() = util_SaveData::defaultRecords();
    writeRaw(dataPath(), dataMark + json);
    writeRaw(checkPath(), checkMark + digest);
    EXPECT_TRUE(util_SaveData::loadData()) << dataMark << "|" << checkMark;
    EXPECT_EQ(records(), distinctRecords());
  }
}

// Check files that do not verify: the data is applied all the same.
TEST_F(SaveDataTest, ACheckFileThatDoesNotVerifyStillLetsTheDataIn) {
  const std::string json = dataObject(distinctRecords()).dump();
  const std::string digest = util::calcMd5(util_SaveData::SAVE_HASH + json);
  std::string upper = digest;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The comparison is exact: letter case, a trailing line break and a missing digit each break it.
  // One leading mark is dropped, so with two of them the second remains as part of the text and no
  // longer matches.
  const struct {
    const char* name;
    std::optional<std::string> check;  // nullopt: no check file
  } cases[] = {
      {"missing", std::nullopt},
      {"empty", ""},
      {"mark only", kBom},
      {"upper case", kBom + upper},
      {"trailing line break", kBom + digest + "\n"},
      {"31 digits", kBom + digest.substr(1)},
      {"another seal", kBom + util::calcMd5("Zz0Zz0Zz0Zz0Zz0Z" + json)},
      {"digest without seal", kBom + util::calcMd5(json)},
      {"two marks", kBom + kBom + digest},
  };
  for (const auto& c : cases) {
    records() = util_SaveData::defaultRecords();
    writeRaw(dataPath(), kBom + json);
    // Clears the check file of the previous case; otherwise the case without one would read a
    // leftover.
    std::filesystem::remove(checkPath());
    if (c.check) writeRaw(checkPath(), *c.check);
    EXPECT_FALSE(util_SaveData::loadData()) << c.name;
    EXPECT_EQ(records(), distinctRecords()) << c.name;
  }
}

// Data files rejected before any record is read: nothing changes.
TEST_F(SaveDataTest, UnreadableOrMalformedDataChangesNothing) {
  const std::string good = dataObject(distinctRecords()).dump();
  // A null value removes the member; any other is parsed and written back by the JSON library.
  // 18446744073709551616 is 2^64, too large for its integer types, so it reaches the file as a
  // floating-point number.
  auto with = [&](const char* name, const char* value) {
    Json doc = dataObject(distinctRecords());
    if (value) doc[name] = Json::parse(value);
    else doc.erase(name);
    return doc.dump();
  };
  // The document must be exactly one JSON object: text after it, a second object or a second mark
  // is refused, as are arrays and plain values. Both unixtime and saveCnt must be integers within
  // 32 bits; 2147483648 and -2147483649 are the nearest values outside that range.
  const struct {
    const char* name;
    std::optional<std::string> data;  // nullopt: no data file
  } cases[] = {
      {"missing file", std::nullopt},
      {"empty", ""},
      {"mark only", kBom},
      {"not json", kBom + "saveCnt=16"},
      {"array", kBom + "[" + good + "]"},
      {"number", kBom + "16"},
      {"string", kBom + "\"" + good + "\""},
      {"truncated", kBom + good.substr(0, good.size() / 2)},
      {"last brace cut", kBom + good.substr(0, good.size() - 1)},
      {"trailing text", kBom + good + "x"},
      {"two objects", kBom + good + good},
      {"two marks", kBom + kBom + good},
      {"invalid utf-8", kBom + "{\"unixtime\":1,\"saveCnt\":16,\"\xFF\":1}"},
      {"no saveCnt", kBom + with("saveCnt", nullptr)},
      {"no unixtime", kBom + with("unixtime", nullptr)},
      {"saveCnt string", kBom + with("saveCnt", "\"16\"")},
      {"saveCnt fraction", kBom + with("saveCnt", "16.0")},
      {"saveCnt exponent", kBom + with("saveCnt", "1e1")},
      {"saveCnt null", kBom + with("saveCnt", "null")},
      {"saveCnt bool", kBom + with("saveCnt", "true")},
      {"unixtime over 32 bits", kBom + with("unixtime", "2147483648")},
      {"unixtime under 32 bits", kBom + with("unixtime", "-2147483649")},
      {"unixtime over 64 bits", kBom + with("unixtime", "18446744073709551616")},
      {"unixtime object", kBom + with("unixtime", "{}")},
  };
  for (const auto& c : cases) {
    // Puts the defaults back, so that any record value taken from a refused document would differ
    // from them.
    records() = util_SaveData::defaultRecords();
    std::filesystem::remove(dataPath());
    if (c.data) writeRaw(dataPath(), *c.data);
    writeRaw(checkPath(), kBom + util::calcMd5(util_SaveData::SAVE_HASH + c.data.value_or("")));
    EXPECT_FALSE(util_SaveData::loadData()) << c.name;
    EXPECT_EQ(records(), util_SaveData::defaultRecords()) << c.name;
  }
}

// A bad member of record 6 stops the load there: the members read before it stay.
TEST_F(SaveDataTest, ABadRecordMemberKeepsWhatWasReadBeforeIt) {
  // The values cover a missing member, wrong types, fractions and numbers out of range. 4294967296
  // is 2^32, which would turn into 0 if it were cut to 32 bits.
  const struct {
    const char* field;
    const char* value;  // nullptr: member missing
  } cases[] = {
      {"isNew", nullptr},         {"isNew", "\"0\""},       {"isImgSave", nullptr},
      {"isImgSave", "1.5"},       {"isImgSave", "2e0"},     {"ptnID", "4294967296"},
      {"ptnID", "-2147483649"},   {"ptnID", "null"},        {"ptnID", "[300006]"},
      {"ptnID", "false"},
  };
  for (const auto& c : cases) {
    Json doc = dataObject(distinctRecords());
    const std::string name = std::string("i100006") + c.field;
    if (c.value) doc[name] = Json::parse(c.value);
    else doc.erase(name);
    writePair(doc.dump());
    records() = util_SaveData::defaultRecords();

    EXPECT_FALSE(util_SaveData::loadData()) << name << " " << (c.value ? c.value : "missing");
    Records expected = distinctRecords();
    const itemInfoStr fromFile = expected[6];
    // Records 0 to 5 come from the file and 7 to 15 keep the defaults. Record 6 starts from the
    // defaults too and then gets back the fields read before the bad one, in the order isNew,
    // isImgSave, ptnID. With a bad ptnID, for example, both flags are from the file and ptnID is
    // still 200000.
    for (int k = 6; k < 16; ++k) expected[k] = util_SaveData::defaultRecords()[k];
    const std::string field = c.field;
    if (field != "isNew") expected[6].isNew = fromFile.isNew;
    if (field == "ptnID") expected[6].isImgSave = fromFile.isImgSave;
    EXPECT_EQ(records(), expected) << name;
  }
}

TEST_F(SaveDataTest, ThirtyTwoBitLimitsLoad) {
  Json doc = dataObject(distinctRecords());
  doc["unixtime"] = INT32_MIN;
  // saveCnt only has to be a 32-bit integer. It does not limit the reading of records, unlike
  // baseCnt in the ad-unlock save, where the same value makes the load fail.
  doc["saveCnt"] = INT32_MAX;
  doc["i100000ptnID"] = INT32_MAX;
  doc["i100001ptnID"] = INT32_MIN;
  writePair(doc.dump());
  EXPECT_TRUE(util_SaveData::loadData());
  EXPECT_EQ(util_SaveData::chkPtnID(100000), INT32_MAX);
  EXPECT_EQ(util_SaveData::chkPtnID(100001), INT32_MIN);
}

TEST_F(SaveDataTest, RecordOperationsFindTheRecordByItemId) {
  EXPECT_EQ(util_SaveData::chkSaveInfo(100005), 0);
  util_SaveData::setSaveInfo(100005);
  util_SaveData::setPtnID(100015, 200009);
  EXPECT_EQ(util_SaveData::chkSaveInfo(100005), 1);
  EXPECT_EQ(util_SaveData::chkPtnID(100015), 200009);
  EXPECT_EQ(util_SaveData::chkPtnID(100014), 200000);

  Records expected = util_SaveData::defaultRecords();
  expected[5].isImgSave = 1;
  expected[15].ptnID = 200009;
  // 99999 and 100016 lie just outside the ids 100000 to 100015. For an unknown id both setters
  // change nothing and both lookups return 0, which for a ptnID differs from the default 200000.
  for (std::int32_t unknown : {109999, 99999, 100016, 0, -1}) {
    util_SaveData::setSaveInfo(unknown);
    util_SaveData::setPtnID(unknown, 1);
    EXPECT_EQ(util_SaveData::chkSaveInfo(unknown), 0) << unknown;
    EXPECT_EQ(util_SaveData::chkPtnID(unknown), 0) << unknown;
  }
  EXPECT_EQ(records(), expected);
}

// Writes that fail for real. Root ignores permissions, so the failures come
// from a file-size limit (as a full disk), from a folder standing where a file
// is to go, and from a data folder below a regular file.
class SaveDataWriteFailureTest : public SaveDataTest {
 protected:
  // Names are sorted because a directory is listed in no particular order, and two listings are to
  // be compared.
  std::vector<std::string> folderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(data_.path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Keeps files below `bytes` for its lifetime; an oversized write fails with EFBIG.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    // A write past the limit also raises SIGXFSZ, which ends the process by default. Ignoring the
    // signal lets the write return an error instead.
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    // Only the soft limit is lowered. With the hard limit left as it was, the destructor can raise
    // the soft one again without special rights.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back before the signal handler, so there is no moment when an oversized write
  // could end the process. Both settings hold for the whole process, so an instance should live no
  // longer than the call being tested.
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  sighandler_t previousHandler_;
};

TEST_F(SaveDataWriteFailureTest, AFullDiskKeepsThePreviousPairIntact) {
  ASSERT_TRUE(util_SaveData::saveData());
  const std::string data = readRaw(dataPath());
  const std::string check = readRaw(checkPath());
  const auto entries = folderEntries();
  // Makes the new text differ from the one on disk, so a replaced data file would be noticed.
  util_SaveData::setPtnID(100001, 200003);
  {
    // The JSON with its 66 members is far longer than 64 bytes, while a mark and a digest of 32
    // digits take 35. It is the data write that fails, and the check file must then stay as it was
    // although it would fit.
    ScopedFileSizeLimit limit(64);
    EXPECT_FALSE(util_SaveData::saveData());
  }
  EXPECT_EQ(readRaw(dataPath()), data);
  EXPECT_EQ(readRaw(checkPath()), check);
  EXPECT_EQ(folderEntries(), entries);  // no temporary left behind
}

TEST_F(SaveDataWriteFailureTest, AFailedFirstSaveLeavesThePreferenceForTheNextStart) {
  {
    ScopedFileSizeLimit limit(64);
    EXPECT_FALSE(util_SaveData::initData());
  }
  // With the preference still 0 and no preference file written, the next start takes the writing
  // path again instead of trying to load a pair that does not exist.
  EXPECT_EQ(pel::prefs().getInt("strKeyInitFile"), 0);
  EXPECT_FALSE(std::filesystem::exists(pel::prefs().file()));
  EXPECT_FALSE(util_SaveData::loadData());  // nothing was written
  EXPECT_TRUE(util_SaveData::initData());   // the next start writes again
  EXPECT_EQ(pel::prefs().getInt("strKeyInitFile"), 1);
}

TEST_F(SaveDataWriteFailureTest, AFailedDataWriteLeavesTheCheckFileAlone) {
  writeRaw(checkPath(), kBom + "previous");
  // A file cannot take the place of a folder, so the first half of the save fails and the marker
  // text in the check file has to survive.
  std::filesystem::create_directory(dataPath());
  EXPECT_FALSE(util_SaveData::saveData());
  EXPECT_EQ(readRaw(checkPath()), kBom + "previous");
}

TEST_F(SaveDataWriteFailureTest, AFailedCheckWriteComesAfterTheDataWasReplaced) {
  // Now the second half fails. The data file already holds the new text by then and is not rolled
  // back, so a failed save can leave new data without a check file to match it.
  std::filesystem::create_directory(checkPath());
  EXPECT_FALSE(util_SaveData::saveData());
  EXPECT_EQ(readRaw(dataPath()), kBom + dataObject(util_SaveData::defaultRecords()).dump());
}

TEST_F(SaveDataWriteFailureTest, ADataFolderThatCannotExistFailsInitData) {
  // Nothing can be created below a regular file, not even by root, so the data folder itself
  // cannot be made and the preference has to stay unset.
  writeRaw(data_.file("plain"), "a file, not a folder");
  pel::paths::setDataFolder(data_.file("plain/data"));
  EXPECT_FALSE(util_SaveData::initData());
  EXPECT_EQ(pel::prefs().getInt("strKeyInitFile"), 0);
}

}  // namespace
}  // namespace state_test
