#include "share/screenshot_share.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/png.h"
#include "platform/render/render_log.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"
#include "platform/share/share_sheet.h"
#include "platform/storage/files.h"
#include "share/screenshot_share_log.h"
#include "support/file_size_limit.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"

namespace {

using pel::files::fileExists;

// A screen with one object whose component starts the tasks, a temporary data
// folder and a recording share sheet.
class ScreenshotShareTest : public pel::test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    auto scene = std::make_unique<pel::Scene>("share test");
    // Taken before the scene is given to the engine. Moving the unique_ptr changes its holder, not
    // the address of the component, so the pointer stays good.
    owner_ = scene->addRoot(std::make_unique<pel::Object>("Sharer"))->addComponent<pel::Component>();
    engine_.openScene(std::move(scene));
    pel::setShareSheet(&sheet_);
  }
  void TearDown() override {
    // The sheet is a member of the fixture, so the global pointer to it must be gone before the
    // fixture is destroyed.
    pel::setShareSheet(nullptr);
    GlTest::TearDown();
  }
  void frame() { engine_.runFrame(1.0 / 60.0); }
  // The screenshot decodes as a PNG of the whole screen.
  void expectScreenshot() {
    std::vector<std::uint8_t> bytes;
    // A fatal failure here leaves only this helper, not the calling test, so the tests call it as
    // their last check.
    ASSERT_TRUE(pel::files::readBytes(pel::ScreenshotPath(), bytes));
    auto shot = pel::png::decodeTexture(bytes);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), pel::test::kGlScreenSize);
    EXPECT_EQ(shot->height(), pel::test::kGlScreenSize);
  }

  // Declared ahead of the engine, so the folder outlives it.
  pel::test::TempDataFolder data_;
  pel::Engine engine_;
  pel::Component* owner_ = nullptr;
  pel::RecordingShareSheet sheet_;
};

TEST_F(ScreenshotShareTest, AShareReplacesTheOldScreenshotAndHandsItOverTheNextFrame) {
  // Plain text does not decode as a PNG, so the last check can pass only on a newly written file.
  pel::files::writeText(pel::ScreenshotPath(), "stale screenshot");
  int afterShare = 0;
  pel::TaskRef task = owner_->startTask(pel::ScreenshotShareTask("#Quorrix #Pelloria", "https://s.test/p", [&] { ++afterShare; }));

  EXPECT_FALSE(fileExists(pel::ScreenshotPath()));  // deleted in the button's own step
  EXPECT_TRUE(task.running());
  frame();  // the capture is written at the end of this frame; the task saw no file yet
  EXPECT_TRUE(sheet_.shares.empty());
  EXPECT_EQ(afterShare, 0);
  frame();
  EXPECT_EQ(sheet_.shares, (std::vector<pel::RecordingShareSheet::Shared>{
                               {"#Quorrix #Pelloria", "https://s.test/p", pel::ScreenshotPath()}}));
  EXPECT_EQ(afterShare, 1);
  EXPECT_EQ(task.state(), pel::TaskState::Succeeded);
  expectScreenshot();
}

TEST_F(ScreenshotShareTest, ATestCaptureLeavesAFreshScreenshotAndSharesNothing) {
  pel::files::writeText(pel::ScreenshotPath(), "stale screenshot");
  pel::TaskRef task = owner_->startTask(pel::ScreenshotTestTask());
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(task.state(), pel::TaskState::Succeeded);
  EXPECT_TRUE(sheet_.shares.empty());
  expectScreenshot();
}

TEST_F(ScreenshotShareTest, TwoPressesBeforeTheScreenshotExistsBothShareTheOneFile) {
  // Both tasks start before any frame, so neither finds an old file to delete, and both wait for
  // the same path.
  owner_->startTask(pel::ScreenshotShareTask("t", "l"));
  owner_->startTask(pel::ScreenshotShareTask("t", "l"));
  frame();
  frame();
  ASSERT_EQ(sheet_.shares.size(), 2u);
  EXPECT_EQ(sheet_.shares[0], sheet_.shares[1]);
  expectScreenshot();
}

TEST_F(ScreenshotShareTest, AScreenshotThatCannotBeDeletedEndsTheTaskWithAnErrorLine) {
  // A folder in the screenshot's place cannot be removed as a file.
  pel::files::createFolder(pel::ScreenshotPath() + "/inside");
  pel::LogCapture log;
  int afterShare = 0;
  pel::TaskRef task = owner_->startTask(pel::ScreenshotShareTask("t", "l", [&] { ++afterShare; }));
  // Succeeded says that the task ran to its end, not that anything was shared; here it gets there
  // without a single frame.
  EXPECT_EQ(task.state(), pel::TaskState::Succeeded);
  EXPECT_TRUE(log.hasError(pel::screenshot_share_log::kOldScreenshotNotDeleted, pel::ScreenshotPath()));
  frame();
  frame();
  EXPECT_TRUE(sheet_.shares.empty());
  EXPECT_EQ(afterShare, 0);
  // no capture was asked for
  EXPECT_EQ(log.errorCodes(), std::vector<pel::LogCode>{pel::screenshot_share_log::kOldScreenshotNotDeleted});
}

TEST_F(ScreenshotShareTest, LeavingTheScreenBeforeTheCaptureEndsTheShareUnshared) {
  int afterShare = 0;
  pel::TaskRef task = owner_->startTask(pel::ScreenshotShareTask("t", "l", [&] { ++afterShare; }));
  // Aborts the task along with its owner. The two frames below are those in which it would
  // otherwise have shared.
  engine_.destroy(&owner_->object());
  frame();
  frame();
  EXPECT_EQ(task.state(), pel::TaskState::Aborted);
  EXPECT_TRUE(sheet_.shares.empty());
  EXPECT_EQ(afterShare, 0);
}

// A full disk: the capture cannot be written. Each press fails on its own
// frame and is dropped, so nothing fires later when space is back.
TEST_F(ScreenshotShareTest, ACaptureThatCannotBeWrittenFailsThePressInsteadOfQueueingIt) {
  int afterShare = 0, failures = 0;
  std::vector<pel::TaskRef> tasks;
  {
    // A PNG takes 33 bytes for its signature and header chunk alone (8 + 25), so no capture fits
    // in 16.
    pel::test::FileSizeLimit full(16);
    pel::LogCapture log;
    for (int press = 0; press < 3; ++press) {
      tasks.push_back(owner_->startTask(
          pel::ScreenshotShareTask("t", "l", [&] { ++afterShare; }, [&] { ++failures; })));
      frame();
      frame();
    }
    EXPECT_EQ(log.errorCount(pel::render_log::kScreenshotNotWritten), 3);
  }
  for (const pel::TaskRef& task : tasks) EXPECT_FALSE(task.running());
  EXPECT_EQ(failures, 3);
  EXPECT_EQ(afterShare, 0);
  EXPECT_FALSE(fileExists(pel::ScreenshotPath()));

  // The limit is lifted now. A press still waiting from before would add a second entry to the
  // sheet and take afterShare past 1.
  owner_->startTask(pel::ScreenshotShareTask("t", "l", [&] { ++afterShare; }, [&] { ++failures; }));
  frame();
  frame();
  EXPECT_EQ(sheet_.shares.size(), 1u);  // one press, one share sheet
  EXPECT_EQ(afterShare, 1);
  EXPECT_EQ(failures, 3);
}

// The share sheet cannot take the picture (the desktop outbox on a full
// disk, say): the press fails instead of reporting a share.
TEST_F(ScreenshotShareTest, AShareSheetThatCannotTakeThePictureCallsTheFailureStep) {
  sheet_.failing = true;
  int afterShare = 0, failures = 0;
  pel::TaskRef task = owner_->startTask(pel::ScreenshotShareTask("t", "l", [&] { ++afterShare; }, [&] { ++failures; }));
  frame();
  frame();
  EXPECT_FALSE(task.running());
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(afterShare, 0);
}

TEST_F(ScreenshotShareTest, AScreenshotThatCannotBeDeletedCallsTheFailureStep) {
  // The inner folder keeps the outer one from being empty, so a removal that accepts empty folders
  // fails as well.
  pel::files::createFolder(pel::ScreenshotPath() + "/inside");
  int failures = 0;
  owner_->startTask(pel::ScreenshotShareTask("t", "l", {}, [&] { ++failures; }));
  EXPECT_EQ(failures, 1);
}

}  // namespace
