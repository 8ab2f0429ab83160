/*
 * Runs the key-value store against real files in temporary folders: typed reads with defaults,
 * saving and reloading, and what happens when the file is damaged, unreadable or cannot be
 * written. Values live in memory until save() writes them, and a second store opened on the same
 * path plays the part of a restart. Where errors are counted, the LogCapture is made before the
 * call that should report them.
 */
#include "platform/storage/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/files.h"
#include "platform/storage/storage_log.h"
#include "support/temp_folder.h"

namespace pel {
namespace {

TEST(Preferences, MissingKeysGiveTheDefaultAndTypesDoNotMix) {
  test::TempFolder dir;
  Preferences store(dir.file("p.json"));
  EXPECT_EQ(store.getInt("n", 7), 7);
  store.setFloat("Scale", 0.6f);
  // A float stored under the key is not converted for an int read; the caller gets its own
  // default, just as for a missing key.
  EXPECT_EQ(store.getInt("Scale", -1), -1);
  EXPECT_FLOAT_EQ(store.getFloat("Scale", 1.0f), 0.6f);
  // A key holds one value of one type, so this replaces the float, and the float read below falls
  // back to 1.0.
  store.setInt("Scale", 3);
  EXPECT_FLOAT_EQ(store.getFloat("Scale", 1.0f), 1.0f);
  EXPECT_EQ(store.getInt("Scale"), 3);
}

TEST(Preferences, ValuesSurviveAPersistAndRestartButNotARestartWithoutPersist) {
  test::TempFolder dir;
  {
    Preferences store(dir.file("p.json"));
    store.setInt("strKeyInitFile", 1);
    store.setInt("big", INT32_MIN);
    store.setFloat("Scale", 0.25f);
    // The quote has to be escaped in JSON and the arrow is three UTF-8 bytes, so both must come
    // back unchanged.
    store.setString("strKeyCntChk", "ab\"c\xe2\x86\x92");
    ASSERT_TRUE(store.save());
    store.setInt("unsaved", 5);
  }
  Preferences reopened(dir.file("p.json"));
  ASSERT_TRUE(reopened.load());
  EXPECT_EQ(reopened.getInt("strKeyInitFile"), 1);
  EXPECT_EQ(reopened.getInt("big"), INT32_MIN);
  EXPECT_FLOAT_EQ(reopened.getFloat("Scale"), 0.25f);
  EXPECT_EQ(reopened.getString("strKeyCntChk"), "ab\"c\xe2\x86\x92");
  EXPECT_FALSE(reopened.hasKey("unsaved"));
}

TEST(Preferences, ADamagedFileIsReportedAndMovedAside) {
  struct Case {
    const char* name;
    const char* text;
  };
  // The first text breaks off in the middle; the others are well-formed JSON that does not have
  // the store's layout. 4294967296 is 2^32, which would wrap to 0 if it were narrowed to 32 bits
  // without a range check.
  const Case cases[] = {
      {"not json", "{\"a\": {\"int\": 1"},
      {"not an object", "[1,2]"},
      {"wrong shape", "{\"a\": 5}"},
      {"out of range", "{\"a\": {\"int\": 4294967296}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder dir;
    ASSERT_TRUE(files::writeText(dir.file("p.json"), c.text));
    LogCapture log;
    Preferences store(dir.file("p.json"));
    EXPECT_FALSE(store.load());
    EXPECT_EQ(log.errorCount(storage_log::kPreferencesDamaged, "p.json"), 1);
    // A failed load leaves no half-read keys behind.
    EXPECT_FALSE(store.hasKey("a"));
    std::string aside;
    ASSERT_TRUE(files::readText(dir.file("p.json.damaged"), aside));
    EXPECT_EQ(aside, c.text);
    EXPECT_FALSE(files::fileExists(dir.file("p.json")));
  }
}

TEST(Preferences, ADamagedFileGoesOnFromTheLastGoodCopy) {
  // 1e300 parses as a double but lies far beyond the largest float, about 3.4e38, so the whole
  // file counts as damaged.
  const char* damage[] = {"{\"strKeyInitFile\": {\"int\": 1", "", "{\"Scale\": {\"float\": 1e300}}"};
  for (const char* text : damage) {
    SCOPED_TRACE(text);
    test::TempFolder dir;
    {
      Preferences store(dir.file("p.json"));
      store.setInt("strKeyInitFile", 1);
      store.setFloat("Scale", 0.25f);
      // This save is what leaves a good copy to fall back on. In the test above nothing was ever
      // saved, so there load() fails instead.
      ASSERT_TRUE(store.save());
    }
    ASSERT_TRUE(files::writeText(dir.file("p.json"), text));
    LogCapture log;
    Preferences store(dir.file("p.json"));
    EXPECT_TRUE(store.load());
    EXPECT_EQ(store.getInt("strKeyInitFile"), 1);
    EXPECT_FLOAT_EQ(store.getFloat("Scale"), 0.25f);
    // The damage is reported even though load() succeeds, next to the message about the restored
    // copy.
    EXPECT_EQ(log.errorCount(storage_log::kPreferencesDamaged, "p.json"), 1);
    EXPECT_EQ(log.errorCount(storage_log::kPreferencesRestored), 1);
    std::string aside;
    ASSERT_TRUE(files::readText(dir.file("p.json.damaged"), aside));
    EXPECT_EQ(aside, text);
    Preferences reopened(dir.file("p.json"));  // the file itself is good again
    EXPECT_TRUE(reopened.load());
    EXPECT_EQ(reopened.getInt("strKeyInitFile"), 1);
  }
}

TEST(Preferences, AStoreFileThatIsNotAFileIsRefusedWithoutWaiting) {
  test::TempFolder dir;
  // Opening a FIFO to read blocks until a writer comes, and /dev/zero never reaches an end. The
  // symlink also shows that the check looks at the target and not at the link.
  ASSERT_EQ(::mkfifo(dir.file("fifo.json").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", dir.file("zero.json").c_str()), 0);
  for (const char* name : {"fifo.json", "zero.json"}) {
    SCOPED_TRACE(name);
    ::alarm(20);  // a blocking open would end the test here
    LogCapture log;
    Preferences store(dir.file(name));
    // Set before load(), so the check below shows that a refused load also discards what was in
    // memory.
    store.setInt("k", 1);
    EXPECT_FALSE(store.load());
    EXPECT_FALSE(store.hasKey("k"));
    EXPECT_EQ(log.errorCount(storage_log::kNotARegularFile, name), 1);
    ::alarm(0);
  }
}

TEST(Preferences, SaveIntoAMissingFolderFailsAndKeepsValues) {
  test::TempFolder dir;
  // The folder "absent" is never made, and save() does not create it.
  Preferences store(dir.file("absent/p.json"));
  store.setInt("k", 2);
  LogCapture log;
  EXPECT_FALSE(store.save());
  EXPECT_EQ(log.errorCount(storage_log::kPreferencesNotWritten, "absent/p.json"), 1);
  EXPECT_EQ(store.getInt("k"), 2);
}

}  // namespace
}  // namespace pel
