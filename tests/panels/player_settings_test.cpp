// Player settings: each choice's default, its way through the preference
// store to the file, and auto-reveal's default from the deployment.
#include "panels/player_settings.h"

#include <gtest/gtest.h>

#include "deployment/deployment.h"
#include "platform/storage/preferences.h"
#include "support/temp_folder.h"

namespace {

// A data folder of its own (an empty preference store) and the deployment
// values put back afterwards.
class SettingsTest : public ::testing::Test {
 protected:
  // The body runs before the members are destroyed, so saved_ is still whole here and the
  // temporary data folder still exists.
  ~SettingsTest() override { pel::setDeployment(saved_); }
  pel::test::TempDataFolder data_;
  // Copied while the fixture is built, before a test body can call setDeployment, so it holds the
  // values to put back.
  pel::Deployment saved_ = pel::deployment();
};

// One row per setting. The getter and setter are plain function pointers, so the same test body
// serves each setting; storedWhenOff is the raw integer expected under `key` after set(false).
struct SettingCase {
  const char* name;
  const char* key;
  bool (*get)();
  bool (*set)(bool);
  bool byDefault;
  int storedWhenOff;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

class PlayerSettingTest : public SettingsTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(PlayerSettingTest, DefaultsThenKeepsTheChoiceInTheStoreFile) {
  const SettingCase& c = GetParam();
  EXPECT_EQ(c.get(), c.byDefault);
  ASSERT_TRUE(c.set(false));
  EXPECT_FALSE(c.get());
  // A second store loaded from the same file sees what reached the disk, not what the live store
  // holds in memory. The set(false) before it must therefore have written the file already.
  pel::Preferences stored(pel::prefs().file());
  ASSERT_TRUE(stored.load());
  // The fallback of -1 differs from both expected values, 0 and 1, so a missing key cannot pass.
  // Sound is kept under a muted key, so off is stored as 1 there and as 0 for the other two.
  EXPECT_EQ(stored.getInt(c.key, -1), c.storedWhenOff);
  ASSERT_TRUE(c.set(true));
  EXPECT_TRUE(c.get());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PlayerSettingTest,
    ::testing::Values(
        SettingCase{"sound", pel::settings::kSoundMutedKey, pel::settings::soundOn, pel::settings::setSoundOn, true, 1},
        SettingCase{"vibration", pel::settings::kVibrationKey, pel::settings::vibrationOn, pel::settings::setVibrationOn,
                    true, 0},
        SettingCase{"auto_reveal", pel::settings::kAutoRevealKey, pel::settings::autoRevealOn,
                    pel::settings::setAutoRevealOn, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class AutoRevealDefaultTest : public SettingsTest {};

TEST_F(AutoRevealDefaultTest, FollowsTheDeploymentUntilThePlayerChooses) {
  pel::Deployment values = saved_;
  // A threshold above zero in the deployment turns auto-reveal on for a player who has not chosen;
  // 0.7 is also the value autoRevealAt() must return. Once the player sets it to off, that choice
  // wins over the deployment.
  values.autoRevealAt = 0.7f;
  pel::setDeployment(values);
  EXPECT_TRUE(pel::settings::autoRevealOn());
  EXPECT_FLOAT_EQ(pel::settings::autoRevealAt(), 0.7f);
  ASSERT_TRUE(pel::settings::setAutoRevealOn(false));
  EXPECT_FALSE(pel::settings::autoRevealOn());

  // With zero in the deployment, autoRevealAt() gives the built-in default instead, so a player
  // who switches the feature on still gets a threshold to work with.
  values.autoRevealAt = 0.0f;
  pel::setDeployment(values);
  EXPECT_FLOAT_EQ(pel::settings::autoRevealAt(), pel::settings::kDefaultAutoRevealAt);
  ASSERT_TRUE(pel::settings::setAutoRevealOn(true));
  EXPECT_TRUE(pel::settings::autoRevealOn());
}

}  // namespace
