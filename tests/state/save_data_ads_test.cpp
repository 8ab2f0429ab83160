/*
 * Tests how the ad-unlock table is changed, written to disk and read back. The table is one global
 * array, so tests seed it, act through util_SaveDataAds and compare the whole array with an
 * expected copy. On disk it is a pair: a JSON data file and a check file holding an MD5 over
 * SAVE_HASH plus the JSON. Loading applies entries as it goes, so a false result can still leave
 * records changed, and the tests check both.
 */
#include "state/util_SaveDataAds.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/storage/preferences.h"
#include "state_fixture.h"

namespace state_test {
namespace {

using AdRecords = std::array<unlockAdsInfo, util_SaveDataAds::AdsLockCnt>;
using Json = nlohmann::ordered_json;

// A data-file object with `entries` (item id, isUnLock) and the given count.
Json dataObject(const std::vector<std::pair<int, int>>& entries, Json count) {
  // The JSON type keeps insertion order, so members must be added in the order the saver writes
  // them: the exact text comparison in the unlock test depends on it.
  Json doc = Json::object();
  doc["unixtime"] = kFixedSeconds;
  for (size_t i = 0; i < entries.size(); ++i) {
    doc["base" + std::to_string(i) + "itemID"] = entries[i].first;
    doc["base" + std::to_string(i) + "isUnLock"] = entries[i].second;
  }
  // The count is independent of the number of entries and may be any JSON value, so a test can
  // claim 17 entries while supplying 16.
  doc["baseCnt"] = count;
  return doc;
}

// Every default record as an entry that unlocks it.
std::vector<std::pair<int, int>> unlockAll() {
  std::vector<std::pair<int, int>> entries;
  for (const unlockAdsInfo& r : util_SaveDataAds::defaultRecords()) entries.emplace_back(r.itemID, 1);
  return entries;
}

// The defaults with the records at `positions` unlocked.
AdRecords unlockedAt(std::initializer_list<int> positions) {
  // Positions are array indexes, not item ids: position 10 is item 21000.
  AdRecords records = util_SaveDataAds::defaultRecords();
  for (int p : positions) records[p].isUnLock = 1;
  return records;
}

class SaveDataAdsTest : public StateTest {
 protected:
  std::string dataPath() const { return util_SaveDataAds::dataFilePath(); }
  std::string checkPath() const { return util_SaveDataAds::checkFilePath(); }
  void writePair(const Json& doc) {
    writeSealedPair(dataPath(), checkPath(), util_SaveDataAds::SAVE_HASH, doc.dump());
  }
  // Returns a reference to the global table, so assigning through it changes what the next save or
  // load works on.
  AdRecords& records() { return util_SaveDataAds::g_unlockAdsInfobase; }
};

TEST_F(SaveDataAdsTest, StartsWithSixteenLockedRecords) {
  // The ids jump from 20009 to 21000 between positions 9 and 10; other tests rely on these
  // positions.
  const int ids[16] = {20000, 20001, 20002, 20003, 20004, 20005, 20006, 20007,
                       20008, 20009, 21000, 21001, 21002, 21003, 21004, 21005};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(records()[i], (unlockAdsInfo{ids[i], 0}));
}

TEST_F(SaveDataAdsTest, UnlockingAnItemWritesTheWholePair) {
  ASSERT_TRUE(util_SaveDataAds::setUnLockAds(20005));
  EXPECT_EQ(util_SaveDataAds::getLockAdsStatus(20005), 1);
  EXPECT_EQ(dataPath(), data_.file("FILENAME_SAVEDATA_Ads"));
  EXPECT_EQ(checkPath(), data_.file("FILENAME_CHK_Ads"));

  const std::string data = readRaw(dataPath());
  ASSERT_TRUE(data.starts_with(kBom));
  // The byte order mark takes three bytes and is not part of the sealed text, so it is cut off
  // before comparing and hashing.
  const std::string json = data.substr(3);
  std::vector<std::pair<int, int>> entries;
  for (const unlockAdsInfo& r : util_SaveDataAds::defaultRecords())
    entries.emplace_back(r.itemID, r.itemID == 20005 ? 1 : 0);
  EXPECT_EQ(json, dataObject(entries, 16).dump());
  const std::vector<std::string> names = memberNames(json);
  // 34 members are unixtime, two for each of 16 records, and baseCnt. Entry i has its id at index
  // 1 + 2i and its flag right after, so entry 15's flag is at 32.
  ASSERT_EQ(names.size(), 34u);
  EXPECT_EQ(names[1], "base0itemID");
  EXPECT_EQ(names[2], "base0isUnLock");
  EXPECT_EQ(names[32], "base15isUnLock");
  EXPECT_EQ(names.back(), "baseCnt");

  const std::string check = readRaw(checkPath());
  ASSERT_TRUE(check.starts_with(kBom));
  EXPECT_TRUE(isLowerHexDigest(check.substr(3)));
  EXPECT_EQ(check.substr(3), util::calcMd5(util_SaveDataAds::SAVE_HASH + json));
  EXPECT_TRUE(util_SaveDataAds::loadData());
  EXPECT_EQ(records(), unlockedAt({5}));
}

TEST_F(SaveDataAdsTest, UnlockingAnUnknownItemWritesNothing) {
  EXPECT_FALSE(util_SaveDataAds::setUnLockAds(100000));
  EXPECT_FALSE(std::filesystem::exists(dataPath()));
  EXPECT_FALSE(std::filesystem::exists(checkPath()));

  ASSERT_TRUE(util_SaveDataAds::setUnLockAds(21000));
  const std::string data = readRaw(dataPath());
  const std::string check = readRaw(checkPath());
  // Moves the clock on by 60 seconds so that a needless rewrite would store another unixtime and
  // show up as changed bytes.
  pel::setWallClockSource([] { return pel::WallClockReading{kFixedSeconds + 60, 0}; });
  EXPECT_FALSE(util_SaveDataAds::setUnLockAds(100000));
  EXPECT_EQ(readRaw(dataPath()), data);
  EXPECT_EQ(readRaw(checkPath()), check);
  EXPECT_EQ(records(), unlockedAt({10}));
}

TEST_F(SaveDataAdsTest, EveryRecordWithTheIdIsUnlockedAndTheLastOneCounts) {
  // Gives records 3 and 7 the same id. Unlocking sets both, while the status query returns the
  // flag of the last match.
  records()[3].itemID = 20007;
  records()[3].isUnLock = 1;
  EXPECT_EQ(util_SaveDataAds::getLockAdsStatus(20007), 0);  // record 7, the later one
  records()[3].isUnLock = 0;
  records()[7].isUnLock = 1;
  EXPECT_EQ(util_SaveDataAds::getLockAdsStatus(20007), 1);
  records()[7].isUnLock = 0;
  ASSERT_TRUE(util_SaveDataAds::setUnLockAds(20007));
  EXPECT_EQ(records()[3].isUnLock, 1);
  EXPECT_EQ(records()[7].isUnLock, 1);
  // Record 3 no longer carries 20003, so that id is now as unknown as 99999 and reads as locked.
  EXPECT_EQ(util_SaveDataAds::getLockAdsStatus(20003), 0);
  EXPECT_EQ(util_SaveDataAds::getLockAdsStatus(99999), 0);
}

// A count below 16 ignores the remaining entries, and zero or less reads none and still succeeds.
// With 17, the sixteen real entries are applied before the missing one makes the load fail.
TEST_F(SaveDataAdsTest, BaseCntDecidesHowManyEntriesAreRead) {
  const struct {
    const char* name;
    Json count;
    bool result;
    AdRecords expected;
  } cases[] = {
      {"two", 2, true, unlockedAt({0, 1})},
      {"sixteen", 16, true, unlockedAt({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})},
      {"seventeen", 17, false, unlockedAt({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})},
      {"largest", INT32_MAX, false, unlockedAt({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})},
      {"zero", 0, true, util_SaveDataAds::defaultRecords()},
      {"negative", -3, true, util_SaveDataAds::defaultRecords()},
  };
  for (const auto& c : cases) {
    // A load touches only records named by entries, so without this reset the unlocks of one case
    // would leak into the next, such as "zero" after "largest".
    records() = util_SaveDataAds::defaultRecords();
    writePair(dataObject(unlockAll(), c.count));
    EXPECT_EQ(util_SaveDataAds::loadData(), c.result) << c.name;
    EXPECT_EQ(records(), c.expected) << c.name;
  }
}

TEST_F(SaveDataAdsTest, EntriesApplyByItemIdToEveryRecordWhereverItStands) {
  records()[3].itemID = 20007;  // two records share an id
  // Unknown id 55555 is skipped, the later of the two 20000 entries wins and leaves it locked, and
  // flag 7 is stored as it is rather than reduced to 1.
  writePair(dataObject({{21005, 1}, {55555, 1}, {20000, 1}, {20000, 0}, {20002, 7}, {20007, 1}}, 6));
  EXPECT_TRUE(util_SaveDataAds::loadData());
  AdRecords expected = unlockedAt({15, 3, 7});
  expected[3].itemID = 20007;
  expected[2].isUnLock = 7;
  EXPECT_EQ(records(), expected);
}

TEST_F(SaveDataAdsTest, MalformedFilesReturnFalseKeepingWhatWasApplied) {
  // Replaces one member with parsed JSON text, or removes it when value is null. An empty name
  // with null removes nothing, which gives the "truncated" case a whole document to cut.
  auto broken = [](const char* name, const char* value) {
    Json doc = dataObject(unlockAll(), 16);
    if (value) doc[name] = Json::parse(value);
    else doc.erase(name);
    return kBom + doc.dump();
  };
  const AdRecords none = util_SaveDataAds::defaultRecords();
  // Entry 3 is the broken one, so entries 0 to 2 have already been applied. Faults in unixtime or
  // baseCnt leave the table untouched, although baseCnt stands last in the file.
  const AdRecords firstThree = unlockedAt({0, 1, 2});
  const struct {
    const char* name;
    std::optional<std::string> data;
    AdRecords expected;
  } cases[] = {
      {"missing file", std::nullopt, none},
      {"empty", "", none},
      {"not json", kBom + "{baseCnt:16}", none},
      {"array", kBom + "[1,2]", none},
      {"truncated", broken("", nullptr).substr(0, 200), none},
      {"no unixtime", broken("unixtime", nullptr), none},
      {"unixtime fraction", broken("unixtime", "0.5"), none},
      {"no baseCnt", broken("baseCnt", nullptr), none},
      {"baseCnt string", broken("baseCnt", "\"16\""), none},
      {"baseCnt exponent", broken("baseCnt", "1.6e1"), none},
      {"baseCnt over 32 bits", broken("baseCnt", "4294967312"), none},
      {"entry id missing", broken("base3itemID", nullptr), firstThree},
      {"entry flag missing", broken("base3isUnLock", nullptr), firstThree},
      {"entry id string", broken("base3itemID", "\"20003\""), firstThree},
      {"entry flag over 32 bits", broken("base3isUnLock", "2147483648"), firstThree},
      {"entry flag fraction", broken("base3isUnLock", "1.0"), firstThree},
  };
  for (const auto& c : cases) {
    records() = util_SaveDataAds::defaultRecords();
    // A case without data needs the file to be absent, not left over from an earlier case.
    std::filesystem::remove(dataPath());
    if (c.data) writeRaw(dataPath(), *c.data);
    writeRaw(checkPath(), kBom + util::calcMd5(util_SaveDataAds::SAVE_HASH + c.data.value_or("")));
    EXPECT_FALSE(util_SaveDataAds::loadData()) << c.name;
    EXPECT_EQ(records(), c.expected) << c.name;
  }
}

// The seal decides only the return value: the two counted entries are unlocked even when the check
// file is absent, empty after its mark or wrong.
TEST_F(SaveDataAdsTest, SealFailuresStillApplyTheEntries) {
  const std::string json = dataObject(unlockAll(), 2).dump();
  const struct {
    const char* name;
    std::optional<std::string> check;
  } cases[] = {
      {"missing", std::nullopt},
      {"mark only", kBom},
      {"item seal", kBom + util::calcMd5(util_SaveData::SAVE_HASH + json)},
      {"one digit changed", kBom + "0" + util::calcMd5(util_SaveDataAds::SAVE_HASH + json).substr(1)},
  };
  for (const auto& c : cases) {
    records() = util_SaveDataAds::defaultRecords();
    // Written without the byte order mark, which the loader does not require for applying entries.
    writeRaw(dataPath(), json);
    std::filesystem::remove(checkPath());
    if (c.check) writeRaw(checkPath(), *c.check);
    EXPECT_FALSE(util_SaveDataAds::loadData()) << c.name;
    EXPECT_EQ(records(), unlockedAt({0, 1})) << c.name;
  }
}

TEST_F(SaveDataAdsTest, InitDataCreatesThePairOnceThenLoadsIt) {
  ASSERT_TRUE(util_SaveDataAds::initData());
  EXPECT_EQ(pel::prefs().getInt("strKeyInitFileAds"), 1);
  EXPECT_EQ(pel::prefs().getInt("strKeyInitFile"), 0);
  // Replaces the pair with one unlocking only 20009. Seeing position 9 unlocked shows that the
  // second call loaded the files instead of writing defaults again.
  writePair(dataObject({{20009, 1}}, 1));
  EXPECT_TRUE(util_SaveDataAds::initData());
  EXPECT_EQ(records(), unlockedAt({9}));
}

TEST_F(SaveDataAdsTest, AFailedWriteFailsTheUnlock) {
  // A directory at the data path makes the file write fail. The check file is then not written
  // either, and the preference stays 0, so initialisation is not recorded as done.
  std::filesystem::create_directory(dataPath());
  EXPECT_FALSE(util_SaveDataAds::setUnLockAds(20001));
  EXPECT_FALSE(std::filesystem::exists(checkPath()));
  EXPECT_FALSE(util_SaveDataAds::initData());
  EXPECT_EQ(pel::prefs().getInt("strKeyInitFileAds"), 0);
}

}  // namespace
}  // namespace state_test
