// The run's first screen, whichever it is, opens over the saved records the
// start screen's data set-up would have loaded.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.h"
#include "app/start_up.h"
#include "platform/ads/testing/scoped_ads.h"
#include "platform/ads/testing/scripted_ad_network.h"
#include "platform/ads/testing/scripted_video_ads.h"
#include "platform/input/input.h"
#include "platform/render/scene_drawing.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/resources.h"
#include "platform/runtime/scene.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "screens/scratch/obj_ScratchUISystem.h"
#include "state/util_SaveData.h"
#include "support/gl_fixture.h"
#include "support/saved_statics.h"
#include "support/temp_folder.h"

namespace {

class FirstScreenTest : public pel::test::GlTest {
 protected:
  FirstScreenTest() : ads_(&network_, &video_) { pel::app::registerAllTypes(); }
  void TearDown() override {
    pel::Resources::clear();
    pel::input().reset();
    GlTest::TearDown();
  }

  pel::test::SavedStatics statics_;
  pel::test::TempDataFolder data_;
  pel::ads::testing::ScriptedAdNetwork network_;
  pel::ads::testing::ScriptedVideoAds video_;
  pel::ads::testing::ScopedAds ads_;
};

// An earlier run saved item 100000's state; this run starts on the scratch
// screen (--scene S_fingerEdit) and goes back to the gallery, which writes
// the records: they are the saved ones, not the defaults.
TEST_F(FirstScreenTest, AFirstScreenOtherThanTheStartScreenKeepsTheSavedRecords) {
  util_SaveData::g_itemInfoStrArr = util_SaveData::defaultRecords();
  util_SaveData::setSaveInfo(100000);
  util_SaveData::setPtnID(100000, 200004);
  ASSERT_TRUE(util_SaveData::saveData());
  pel::prefs().setInt(util_SaveData::KEY_KeyInitFile, 1);
  ASSERT_TRUE(pel::prefs().save());
  // A new run.
  util_SaveData::g_itemInfoStrArr = util_SaveData::defaultRecords();
  util_SaveData::g_isStart = 0;

  pel::Engine engine;
  pel::attachInput(engine);
  ASSERT_TRUE(pel::app::openFirstScreen(engine, "S_fingerEdit"));
  engine.runFrame(1.0 / 60.0);
  EXPECT_EQ(util_SaveData::chkSaveInfo(100000), 1);
  auto* flow = engine.scene()->findFirst<obj_ScratchUISystem>();
  ASSERT_NE(flow, nullptr);
  flow->onBack();

  std::string text;
  ASSERT_TRUE(pel::files::readText(util_SaveData::dataFilePath(), text));
  EXPECT_NE(text.find("\"i100000isImgSave\":1"), std::string::npos);
  EXPECT_NE(text.find("\"i100000ptnID\":200004"), std::string::npos);
}

}  // namespace
