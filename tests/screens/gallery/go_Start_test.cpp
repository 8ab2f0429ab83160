// The start screen's controller: the once-per-run load of the saved state,
// the run's registration exchange, the start button and the two promotion
// buttons.
#include "screens/gallery/go_Start.h"

#include <chrono>

#include "deployment/deployment.h"
#include "gallery_fixture.h"
#include "net/registration_run.h"
#include "net/util_Net.h"
#include "platform/http/http_client.h"
#include "platform/storage/files.h"
#include "state/util_SaveData.h"
#include "support/loopback_server.h"

namespace gallery_test {
namespace {

// Each test sets up preferences, save files and static records first and then opens the screen,
// because opening it is what triggers the load. The static g_isStart tells whether this run has
// loaded yet, and it outlives a reopened screen.
class StartScreenTest : public GalleryTest {
 protected:
  go_Start* openStart() { return openWith<go_Start>("go_Start", "start"); }
  // Both files must be there; the data file without its check file counts as not saved.
  static bool bothSaveFilesExist() {
    return pel::files::fileExists(util_SaveData::dataFilePath()) &&
           pel::files::fileExists(util_SaveData::checkFilePath());
  }
};

// With no init flag stored, opening takes the first-install path: it writes the records and their
// check file, then the flag that sends later runs down the loading path.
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
  // Disk now holds 200007, and the next line puts 200000 back in memory. The value found in memory
  // after an opening thus shows whether the files were read.
  ASSERT_TRUE(util_SaveData::saveData());
  util_SaveData::g_itemInfoStrArr[0].ptnID = 200000;

  ASSERT_NE(openStart(), nullptr);
  EXPECT_EQ(util_SaveData::g_itemInfoStrArr[0].ptnID, 200000) << "the second opening loaded the files again";
  EXPECT_EQ(util_SaveData::g_isStart, 1);

  // ...and a run that has not loaded yet does read them.
  util_SaveData::g_isStart = 0;
  // Clearing g_isStart stands for a new run, so the same opening now replaces 200000 with the
  // 200007 on disk.
  ASSERT_NE(openStart(), nullptr);
  EXPECT_EQ(util_SaveData::g_itemInfoStrArr[0].ptnID, 200007);
}

TEST_F(StartScreenTest, ALaterRunLoadsTheRecordsItSavedBefore) {
  // The flag marks an earlier install, so opening loads the files and does not write fresh ones.
  pel::prefs().setInt(util_SaveData::KEY_KeyInitFile, 1);
  util_SaveData::g_itemInfoStrArr[4].isImgSave = 1;
  ASSERT_TRUE(util_SaveData::saveData());
  // Memory goes back to the defaults, so a 1 for picture 100004, the record at index 4, can only
  // have come from the file.
  util_SaveData::g_itemInfoStrArr = util_SaveData::defaultRecords();

  ASSERT_NE(openStart(), nullptr);
  EXPECT_EQ(util_SaveData::chkSaveInfo(100004), 1);
  EXPECT_EQ(util_SaveData::g_isStart, 1);
}

TEST_F(StartScreenTest, AFailedLoadLeavesTheFlagClearSoTheNextOpeningTriesAgain) {
  // Installed before, but the save files are gone.
  pel::prefs().setInt(util_SaveData::KEY_KeyInitFile, 1);
  ASSERT_NE(openStart(), nullptr);
  // g_isStart stays 0 after the failure, and that is what lets the second opening below try the
  // load again in the same run.
  EXPECT_EQ(util_SaveData::g_isStart, 0);
  EXPECT_FALSE(bothSaveFilesExist()) << "a failed load repairs nothing";

  // Index 2 is the record of picture 100002, the id asked for at the end of the test.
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
  // onStart() only asks for the change; the old scene stays until the next frame runs.
  EXPECT_EQ(sceneName(), "start");
  engine_.runFrame(1.0 / 60);
  EXPECT_EQ(sceneName(), "S_Main");
}

TEST_F(StartScreenTest, ThePromotionButtonsOpenTheirStorePagesAndStay) {
  go_Start* start = openStart();
  ASSERT_NE(start, nullptr);
  start->onAppLing1();
  start->onAppLing2();
  // The order matters: the first button leads to the sibling app's page, the second to this app's
  // own.
  EXPECT_EQ(links_.urls, (std::vector<std::string>{pel::deployment().storeLinks.siblingAndroid,
                                                   pel::deployment().storeLinks.thisAppAndroid}));
  engine_.runFrame(1.0 / 60);
  EXPECT_EQ(sceneName(), "start");
}

// The registration exchange the start screen starts, against a loopback
// server that answers as a registration server would.
class StartScreenRegistrationTest : public StartScreenTest {
 protected:
  // The handler takes the first form field as the device's id. An empty one is answered with the
  // new id "dev-new" and isInitApp 1; a filled one, such as "dev-kept", comes back unchanged with
  // isInitApp 0.
  StartScreenRegistrationTest()
      : server_([this](const pel::test::ReceivedRequest& r) {
          // A request without a form is treated like one with an empty id, which keeps form[0]
          // from being read on an empty list.
          const std::string sent = r.form.empty() ? "" : r.form[0].second;
          const std::string id = sent.empty() ? "dev-new" : sent;
          return pel::test::Reply{200, R"({"retstatus":1,"isInitApp":)" + std::string(sent.empty() ? "1" : "0") +
                                           R"(,"versionChk":"v","uuid":")" + id + R"(","accountID":5})"};
        }) {
    // Only the server address is replaced in a copy of the deployment. This must happen before a
    // test opens the start screen, since opening it starts the exchange.
    pel::Deployment d = pel::deployment();
    d.registrationServer = server_.url("/brivo/");
    pel::setDeployment(d);
  }
  // Frames until the exchange's line is logged (at most 10 s); the test, not
  // the frame, waits on the network between frames.
  void runUntilRegistered() {
    // On a timeout the loop just ends without a failure of its own, so each caller checks the log
    // line afterwards.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (log_.infoCount("registration: ended with") == 0 && std::chrono::steady_clock::now() < deadline) {
      engine_.runFrame(1.0 / 60);
      // Waits up to 5 ms for network activity, so the loop does not spin while the reply is on its
      // way.
      pel::http::appSession().waitForActivity(std::chrono::milliseconds(5));
    }
  }
  pel::test::LoopbackServer server_;
};

TEST_F(StartScreenRegistrationTest, AFreshInstallRegistersOnceWithoutHoldingUpTheScreen) {
  ASSERT_TRUE(server_.ok());
  ASSERT_NE(openStart(), nullptr);
  EXPECT_TRUE(pel::registrationStartedThisRun);
  // No frame has been run by the test since the opening, so a logged end here would mean that the
  // opening had waited for the server.
  EXPECT_EQ(log_.infoCount("registration: ended with"), 0) << "the screen opened before any reply";
  runUntilRegistered();
  EXPECT_EQ(log_.infoCount("registration: ended with (1, 0)"), 1);
  EXPECT_EQ(util_Net::getUUID(), "dev-new");
  EXPECT_EQ(persistedPrefs().getString(util_Net::KEY_UUID), "dev-new");

  // A second opening in the same run starts nothing.
  ASSERT_NE(openStart(), nullptr);
  // Gives a second exchange, if one had been started, some frames in which to show itself before
  // the requests are counted.
  for (int i = 0; i < 5; ++i) engine_.runFrame(1.0 / 60);
  EXPECT_EQ(server_.received().size(), 1u);
  EXPECT_EQ(log_.infoCount("registration: ended with"), 1);
}

TEST_F(StartScreenRegistrationTest, ARegisteredInstallSendsItsStoredIdAndKeepsIt) {
  ASSERT_TRUE(server_.ok());
  // A stored id and the init mark make this install a registered one, so the request carries
  // "dev-kept" and the server echoes it.
  pel::prefs().setString(util_Net::KEY_UUID, "dev-kept");
  pel::prefs().setInt(util_Net::KEY_isInit, 1);
  ASSERT_NE(openStart(), nullptr);
  runUntilRegistered();
  EXPECT_EQ(log_.infoCount("registration: ended with (1, 0)"), 1);
  ASSERT_EQ(server_.received().size(), 1u);
  EXPECT_EQ(server_.received()[0].form.at(0), std::make_pair(std::string("uuid"), std::string("dev-kept")));
  EXPECT_EQ(util_Net::g_uuid, "dev-kept");
}

// The start screen is gone before the loop begins to wait, so the logged end shows that the
// exchange does not depend on that scene staying open.
TEST_F(StartScreenRegistrationTest, TheExchangeOutlivesTheStartScreen) {
  ASSERT_TRUE(server_.ok());
  go_Start* start = openStart();
  ASSERT_NE(start, nullptr);
  start->onStart();
  engine_.runFrame(1.0 / 60);
  ASSERT_EQ(sceneName(), "S_Main");
  runUntilRegistered();
  EXPECT_EQ(log_.infoCount("registration: ended with (1, 0)"), 1);
}

TEST_F(StartScreenRegistrationTest, NoServerNoExchange) {
  pel::Deployment d = pel::deployment();
  // An empty address switches the exchange off. It must leave neither the started flag nor a
  // running task behind.
  d.registrationServer.clear();
  pel::setDeployment(d);
  ASSERT_NE(openStart(), nullptr);
  EXPECT_FALSE(pel::registrationStartedThisRun);
  EXPECT_EQ(engine_.runningTaskCount(), 0);
  for (int i = 0; i < 5; ++i) engine_.runFrame(1.0 / 60);
  EXPECT_TRUE(server_.received().empty());
}

}  // namespace
}  // namespace gallery_test
