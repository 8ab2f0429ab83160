// The start screen's controller: the once-per-run load of the saved state,
// the start button and the two promotion buttons.
#include "screens/gallery/go_Start.h"

#include "deployment/deployment.h"
#include "gallery_fixture.h"
#include "platform/storage/files.h"
#include "state/util_SaveData.h"

namespace gallery_test {
namespace {

class StartScreenTest : public GalleryTest {
 protected:
  go_Start* openStart() { return openWith<go_Start>("go_Start", "start"); }
  static bool bothSaveFilesExist() {
    return pel::files::fileExists(util_SaveData::dataFilePath()) &&
           pel::files::fileExists(util_SaveData::checkFilePath());
  }
};

TEST_F(StartScreenTest, AFreshInstallWritesBothSaveFilesAndTheInitFlagBeforeAnyPress) {
  ASSERT_FALSE(bothSaveFilesExist());
  ASSERT_NE(openStart(), nullptr);
  EXPECT_TRUE(bothSaveFilesExist());
  EXPECT_EQ(util_SaveData::g_isStart, 1);
  EXPECT_EQ(pel::prefs().getInt(util_SaveData::KEY_KeyInitFile), 1);
  EXPECT_EQ(persistedPrefs().getInt(util_SaveData::KEY_KeyInitFile), 1) << "the flag is persisted, not only in memory";
  EXPECT_EQ(sceneName(), "start") << "nothing leaves the start screen on its own";
}

TEST_F(StartScreenTest, ASecondOpeningInTheSameRunReadsNoFile) {
  ASSERT_NE(openStart(), nullptr);
  // Another run's records, sealed and valid, now lie on disk...
  util_SaveData::g_itemInfoStrArr[0].ptnID = 200007;
  ASSERT_TRUE(util_SaveData::saveData());
  util_SaveData::g_itemInfoStrArr[0].ptnID = 200000;

  ASSERT_NE(openStart(), nullptr);
  EXPECT_EQ(util_SaveData::g_itemInfoStrArr[0].ptnID, 200000) << "the second opening loaded the files again";
  EXPECT_EQ(util_SaveData::g_isStart, 1);

  // ...and a run that has not loaded yet does read them.
  util_SaveData::g_isStart = 0;
  ASSERT_NE(openStart(), nullptr);
  EXPECT_EQ(util_SaveData::g_itemInfoStrArr[0].ptnID, 200007);
}

TEST_F(StartScreenTest, ALaterRunLoadsTheRecordsItSavedBefore) {
  pel::prefs().setInt(util_SaveData::KEY_KeyInitFile, 1);
  util_SaveData::g_itemInfoStrArr[4].isImgSave = 1;
  ASSERT_TRUE(util_SaveData::saveData());
  util_SaveData::g_itemInfoStrArr = util_SaveData::defaultRecords();

  ASSERT_NE(openStart(), nullptr);
  EXPECT_EQ(util_SaveData::chkSaveInfo(100004), 1);
  EXPECT_EQ(util_SaveData::g_isStart, 1);
}

TEST_F(StartScreenTest, AFailedLoadLeavesTheFlagClearSoTheNextOpeningTriesAgain) {
  // Installed before, but the save files are gone.
  pel::prefs().setInt(util_SaveData::KEY_KeyInitFile, 1);
  ASSERT_NE(openStart(), nullptr);
  EXPECT_EQ(util_SaveData::g_isStart, 0);
  EXPECT_FALSE(bothSaveFilesExist()) << "a failed load repairs nothing";

  util_SaveData::g_itemInfoStrArr[2].ptnID = 200003;
  ASSERT_TRUE(util_SaveData::saveData());
  util_SaveData::g_itemInfoStrArr = util_SaveData::defaultRecords();
  ASSERT_NE(openStart(), nullptr);
  EXPECT_EQ(util_SaveData::g_isStart, 1);
  EXPECT_EQ(util_SaveData::chkPtnID(100002), 200003);
}

TEST_F(StartScreenTest, TheStartButtonOpensTheGalleryInTheNextFrame) {
  go_Start* start = openStart();
  ASSERT_NE(start, nullptr);
  start->onStart();
  EXPECT_EQ(sceneName(), "start");
  engine_.runFrame(1.0 / 60);
  EXPECT_EQ(sceneName(), "S_Main");
}

TEST_F(StartScreenTest, ThePromotionButtonsOpenTheirStorePagesAndStay) {
  go_Start* start = openStart();
  ASSERT_NE(start, nullptr);
  start->onAppLing1();
  start->onAppLing2();
  EXPECT_EQ(links_.urls, (std::vector<std::string>{pel::deployment().storeLinks.siblingAndroid,
                                                   pel::deployment().storeLinks.thisAppAndroid}));
  engine_.runFrame(1.0 / 60);
  EXPECT_EQ(sceneName(), "start");
}

}  // namespace
}  // namespace gallery_test
