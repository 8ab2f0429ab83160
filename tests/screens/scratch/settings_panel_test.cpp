// The scratch screen's gear: the settings panel shows each setting, a row
// flips it, keeps it in the preference store and the screen follows it.
#include <gtest/gtest.h>

#include "deployment/deployment.h"
#include "panels/player_settings.h"
#include "platform/render/sprite.h"
#include "platform/runtime/resources.h"
#include "platform/storage/preferences.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scratch_fixture.h"

namespace scratch_test {
namespace {

const std::string kPanel = "Canvas/SettingsPanel";
const std::string kWindow = kPanel + "/Window/";

class SettingsPanelTest : public ScratchScreenTest {
 protected:
  ~SettingsPanelTest() override { pel::setDeployment(saved_); }
  std::string state(const std::string& row) {
    return object(kWindow + row + "/State")->getComponent<pel::Text>()->text;
  }
  pel::Deployment saved_ = pel::deployment();
};

TEST_F(SettingsPanelTest, TheGearOpensThePanelWhoseRowsFlipAndKeepEachSetting) {
  open();
  EXPECT_FALSE(shown(kPanel));
  tap("Canvas/RightTools/SettingsButton");
  ASSERT_TRUE(shown(kPanel));
  EXPECT_EQ(state("SoundRow"), "On");
  EXPECT_EQ(state("VibrationRow"), "On");
  EXPECT_EQ(state("AutoRevealRow"), "Off") << "the shipped deployment leaves the finish to the player";

  tap(kWindow + "SoundRow");
  tap(kWindow + "VibrationRow");
  tap(kWindow + "AutoRevealRow");
  EXPECT_EQ(state("SoundRow"), "Off");
  EXPECT_EQ(state("VibrationRow"), "Off");
  EXPECT_EQ(state("AutoRevealRow"), "On");
  pel::Preferences stored(pel::prefs().file());
  ASSERT_TRUE(stored.load());
  EXPECT_EQ(stored.getInt(pel::settings::kSoundMutedKey), 1);
  EXPECT_EQ(stored.getInt(pel::settings::kVibrationKey, -1), 0);
  EXPECT_EQ(stored.getInt(pel::settings::kAutoRevealKey), 1);
  // The sound button shows the muted sound at once.
  EXPECT_EQ(object("Canvas/RightTools/SoundButton/Icon")->getComponent<pel::Image>()->sprite,
            pel::Resources::load<pel::Sprite>("ui/icon_sound_off"));
  tap(kWindow + "DoneButton");
  EXPECT_FALSE(shown(kPanel));

  // Auto-reveal, now on, reveals the rest once most of the lines are scratched.
  pel::Deployment values = saved_;
  values.autoRevealAt = 0.01f;
  pel::setDeployment(values);
  strokeAcross(0.5f);
  frame(60);
  for (int v : mask()) ASSERT_EQ(v, 255) << "the rest was revealed";

  // The next opening shows the kept choices.
  open();
  tap("Canvas/RightTools/SettingsButton");
  EXPECT_EQ(state("SoundRow"), "Off");
  EXPECT_EQ(state("AutoRevealRow"), "On");
  tap(kWindow + "DoneButton");
  EXPECT_FALSE(shown(kPanel));
}

}  // namespace
}  // namespace scratch_test
