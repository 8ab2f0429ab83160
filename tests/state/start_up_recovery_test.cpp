// Start-up repair after a crash: every state a save of a pair can be cut off
// in, and the temporary files an atomic replacement can leave.
#include "state/start_up_recovery.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/log/log.h"
#include "state/sealed_pair.h"
#include "state_fixture.h"

namespace state_test {
namespace {

// Works on the main save pair in the folder that StateTest makes for each test. The ad pair has
// its own paths and seal, so its test spells them out instead of using these helpers.
class StartUpRecoveryTest : public StateTest {
 protected:
  std::string data() const { return util_SaveData::dataFilePath(); }
  std::string check() const { return util_SaveData::checkFilePath(); }
  // The digest covers the seal followed by the bare JSON. The mark goes in front of the digest in
  // the file and is never part of the digested text.
  static std::string sealOf(const std::string& json) { return kBom + util::calcMd5(util_SaveData::SAVE_HASH + json); }
};

// A save writes data.next and check.next whole, then renames data, then check.
// Each row is what a kill at one point of that leaves on disk.
TEST_F(StartUpRecoveryTest, AnInterruptedPairSaveEndsAsTheOldOrTheNewPair) {
  const std::string oldJson = "{\"unixtime\":1,\"saveCnt\":16}";
  const std::string newJson = "{\"unixtime\":2,\"saveCnt\":16}";
  const std::string newData = kBom + newJson, newCheck = sealOf(newJson);
  const std::string none;  // the file is absent
  enum Outcome { Old, New };
  // The outcome turns on a whole check.next that fits the new JSON, whether that JSON is still in
  // data.next or already renamed into place. Short of that the old pair must survive, and a
  // check.next that fits neither JSON is dropped.
  const struct {
    const char* name;
    std::string dataNext, checkNext;
    bool dataReplaced;  // the first rename happened
    Outcome outcome;
  } cases[] = {
      {"nothing interrupted", none, none, false, Old},
      {"data.next cut short", kBom + "{\"unixtime\":2,", none, false, Old},
      {"data.next whole, no check.next", newData, none, false, Old},
      {"check.next cut short", newData, kBom + "0123", false, Old},
      {"both whole, nothing renamed", newData, newCheck, false, New},
      {"data renamed, check not yet", none, newCheck, true, New},
      {"a check.next of another save", none, kBom + "0123456789abcdef0123456789abcdef", false, Old},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one folder. Both main files are rewritten here, but leftover .next files are
    // not cleared, so a row that fails to remove them can also upset the next one.
    writeRaw(data(), kBom + (c.dataReplaced ? newJson : oldJson));
    // The check file is still the old one in every row. With dataReplaced set, the pair on disk
    // therefore disagrees until check.next is moved into place.
    writeRaw(check(), sealOf(oldJson));
    if (!c.dataNext.empty()) writeRaw(data() + ".next", c.dataNext);
    if (!c.checkNext.empty()) writeRaw(check() + ".next", c.checkNext);

    // Capturing starts after the setup, so the zero errors expected below are those of the
    // recovery: an interrupted save is an ordinary event, not an error.
    pel::LogCapture log;
    pel::recoverSaveFiles();
    const std::string& json = c.outcome == New ? newJson : oldJson;
    EXPECT_EQ(readRaw(data()), kBom + json);
    EXPECT_EQ(readRaw(check()), sealOf(json));
    EXPECT_TRUE(pel::sealed_pair::matches(data(), check(), util_SaveData::SAVE_HASH));
    EXPECT_FALSE(std::filesystem::exists(data() + ".next"));
    EXPECT_FALSE(std::filesystem::exists(check() + ".next"));
    EXPECT_EQ(log.errorCount(), 0);
  }
}

TEST_F(StartUpRecoveryTest, RepairsTheAdUnlockPairToo) {
  const std::string json = "{\"unixtime\":3,\"baseCnt\":0}";
  writeRaw(util_SaveDataAds::dataFilePath(), kBom + json);
  // No check file exists here, only its .next, so the pair can match only if recovery puts that
  // file in place.
  writeRaw(util_SaveDataAds::checkFilePath() + ".next", kBom + util::calcMd5(util_SaveDataAds::SAVE_HASH + json));
  pel::recoverSaveFiles();
  EXPECT_TRUE(pel::sealed_pair::matches(util_SaveDataAds::dataFilePath(), util_SaveDataAds::checkFilePath(),
                                   util_SaveDataAds::SAVE_HASH));
}

TEST_F(StartUpRecoveryTest, RemovesTheTemporariesOfAtomicReplacementsAndNothingElse) {
  std::filesystem::create_directories(data_.file("STex"));
  std::filesystem::create_directories(data_.file("outbox"));
  const char* removed[] = {"preferences.json.tmp0123456789abcdef", "STex/st100000.png.tmpfedcba9876543210",
                           "outbox/share-3.png.tmp00000000000000aa"};
  // The last names each miss the removed pattern, .tmp plus 16 lower-case hex digits, by one
  // trait: no digits at all, upper-case letters, or 15 digits instead of 16.
  const char* kept[] = {"preferences.json", "STex/st100000.png", "outbox/share-3.png", "notes.tmp",
                        "a.tmp0123456789ABCDEF", "b.tmp0123456789abcde", "FILENAME_SAVEDATA"};
  for (const char* name : removed) writeRaw(data_.file(name), "x");
  for (const char* name : kept) writeRaw(data_.file(name), "x");
  // A link named like a temporary is not ours to follow or remove.
  std::filesystem::create_symlink(data_.file("preferences.json"), data_.file("link.tmp0123456789abcdef"));
  pel::recoverSaveFiles();
  for (const char* name : removed) EXPECT_FALSE(std::filesystem::exists(data_.file(name))) << name;
  for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(data_.file(name))) << name;
  // is_symlink looks at the link itself, while exists would follow it. The target,
  // preferences.json, is covered by the kept list.
  EXPECT_TRUE(std::filesystem::is_symlink(data_.file("link.tmp0123456789abcdef")));
}

}  // namespace
}  // namespace state_test
