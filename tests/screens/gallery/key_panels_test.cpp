// The key panels: the texts for 0, 1 and 2 keys, spending a key on an
// unlock, a failed unlock, and the bonus key.
#include "gallery_fixture.h"
#include "panels/obj_msgPanel.h"
#include "platform/ui/register_types.h"
#include "platform/ui/text.h"
#include "screens/gallery/obj_selectItemPanel.h"
#include "screens/gallery/obj_showGetBonusPanel.h"
#include "screens/gallery/obj_useKeyKakuninnPanel.h"
#include "state/util.h"

namespace gallery_test {
namespace {

using nlohmann::json;

// The text is left unset, so a label that no panel has written to reads as an empty string; the
// failed unlock below relies on this.
json textObject(const std::string& name) {
  return {{"name", name}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}};
}

// Both key panels (hidden, as the gallery places them), a key counter, a
// message panel and a tile.
json keyLayout() {
  // Paths with a leading slash, such as "/KeyCounter", start at the scene's root, while plain
  // ones, such as "OK", are looked up below the object that holds the component. The two panels
  // share one key counter, so a grant and a spending show in the same label.
  return {{"objects",
           {{{"name", "UseKey"},
             {"active", false},
             {"components",
              {{{"type", "obj_useKeyKakuninnPanel"},
                {"fields",
                 {{"m_Button1", "OK"},
                  {"m_keyCnt", "Count"},
                  {"m_keyCntText", "/KeyCounter"},
                  {"m_obj_msgPanel", "/Message"}}}}}},
             {"children", {{{"name", "OK"}, {"active", false}}, textObject("Count")}}},
            {{"name", "Bonus"},
             {"active", false},
             {"components",
              {{{"type", "obj_showGetBonusPanel"}, {"fields", {{"m_expText", "Exp"}, {"m_keyCntText", "/KeyCounter"}}}}}},
             {"children", {textObject("Exp")}}},
            textObject("KeyCounter"),
            {{"name", "Message"},
             {"active", false},
             {"components", {{{"type", "obj_msgPanel"}, {"fields", {{"m_expText", "Line"}}}}}},
             {"children", {textObject("Line")}}},
            {{"name", "Tile"}, {"components", {{{"type", "obj_selectItemPanel"}, {"fields", {{"m_itemID", 100003}}}}}}}}}};
}

// The panels are driven by direct calls, without taps. Their state lies in the statics of
// util_ItemInfo and util_SaveDataAds, in the preferences and in the save files, and the tests
// compare these with what the labels show.
class KeyPanelTest : public GalleryTest {
 protected:
  KeyPanelTest() {
    // The layout names Text and RectTransform, so these types must be registered before it is
    // opened.
    pel::registerUiTypes();
    writeLayout("keys", keyLayout());
    EXPECT_TRUE(engine_.openSceneNow("keys"));
  }
  pel::Object* find(const std::string& path) { return engine_.scene()->find(path); }
  // The path must name an object with a Text, since neither lookup is checked for null.
  std::string text(const std::string& path) { return find(path)->getComponent<pel::Text>()->text; }
  obj_useKeyKakuninnPanel& useKey() { return *find("UseKey")->getComponent<obj_useKeyKakuninnPanel>(); }
  obj_showGetBonusPanel& bonus() { return *find("Bonus")->getComponent<obj_showGetBonusPanel>(); }
  obj_selectItemPanel* tile() { return find("Tile")->getComponent<obj_selectItemPanel>(); }
};

// A key count with the text and the state of the OK button that opening the panel must give for
// it.
struct OpenCase {
  int keys;
  std::string shown;
  bool okButton;
  friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.keys << " keys"; }
};

class UseKeyOpenTest : public KeyPanelTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(UseKeyOpenTest, OpeningShowsTheCountBeforeAndAfterAndOffersOkOnlyWithAKey) {
  const OpenCase c = GetParam();
  util_ItemInfo::m_KeyCount = c.keys;
  useKey().openPanl(20003, tile());
  EXPECT_TRUE(find("UseKey")->activeSelf());
  EXPECT_EQ(text("UseKey/Count"), c.shown);
  EXPECT_EQ(find("UseKey/OK")->activeSelf(), c.okButton);
  EXPECT_EQ(useKey().m_itemID, 20003);
  EXPECT_EQ(useKey().m_obj_selectItemPanel, tile());
  EXPECT_EQ(util_ItemInfo::m_KeyCount, c.keys) << "opening spends nothing";
}

// One key reads "1 → 0" and two read "2 → 1", the count before and after the unlock. Zero and the
// negative count both show a plain "0" without the OK button.
INSTANTIATE_TEST_SUITE_P(Keys, UseKeyOpenTest,
                         ::testing::Values(OpenCase{0, "0", false}, OpenCase{1, "1 \u2192 0", true},
                                           OpenCase{2, "2 \u2192 1", true}, OpenCase{-3, "0", false}),
                         [](const auto& info) {
                           const int k = info.param.keys;
                           // Test names cannot hold a minus sign, so -3 becomes "Minus3Keys".
                           return (k < 0 ? "Minus" + std::to_string(-k) : std::to_string(k)) + "Keys";
                         });

// The button stays active from the first opening, so the second must hide it explicitly and not
// merely leave it alone.
TEST_F(KeyPanelTest, OpeningAgainWithoutKeysHidesTheOkButtonItShowedBefore) {
  util_ItemInfo::m_KeyCount = 1;
  useKey().openPanl(20000, tile());
  ASSERT_TRUE(find("UseKey/OK")->activeSelf());
  util_ItemInfo::m_KeyCount = 0;
  useKey().openPanl(20000, tile());
  EXPECT_FALSE(find("UseKey/OK")->activeSelf());
  EXPECT_EQ(text("UseKey/Count"), "0");
}

TEST_F(KeyPanelTest, UnlockingWithTwoKeysSpendsOneAndSealsTheNewCount) {
  util_ItemInfo::m_KeyCount = 2;
  util_ItemInfo::m_KeyTime = 1700000000;
  // The stored time differs on purpose from the 1700000000 in memory, so the test can tell which
  // of the two the unlock uses and whether it overwrites the stored one.
  pel::prefs().setInt(util_ItemInfo::KEY_KeyTime_SETTING, 1234);
  useKey().openPanl(20005, tile());
  useKey().onOK();

  EXPECT_FALSE(find("UseKey")->activeSelf());
  EXPECT_EQ(util_ItemInfo::m_KeyCount, 1);
  EXPECT_EQ(util_SaveDataAds::getLockAdsStatus(20005), 1);
  EXPECT_TRUE(pel::files::fileExists(util_SaveDataAds::dataFilePath()));
  EXPECT_EQ(text("KeyCounter"), "1");
  EXPECT_FALSE(find("Message")->activeSelf());

  const pel::Preferences stored = persistedPrefs();
  EXPECT_EQ(stored.getInt(util_ItemInfo::KEY_KeyCount_SETTING), 1);
  // The stored check value covers the count and the time together: it must match the new count 1
  // with the time held in memory, not with the stored 1234.
  EXPECT_TRUE(util_ItemInfo::keyCntDataChk(1, 1700000000, stored.getString(util_ItemInfo::KEY_KeyCountChk_SETTING)));
  EXPECT_EQ(stored.getInt(util_ItemInfo::KEY_KeyTime_SETTING), 1234) << "spending a key leaves the grant time alone";
}

// 100003 is a picture's id and not one of the ids that can be unlocked, such as 20005. The save is
// refused, so no key is taken, no file or preference is written, and the counter label is not
// touched.
TEST_F(KeyPanelTest, UnlockingAPictureIdFailsWithAMessageAndSpendsNothing) {
  util_ItemInfo::m_KeyCount = 2;
  useKey().openPanl(100003, tile());
  useKey().onOK();

  EXPECT_FALSE(find("UseKey")->activeSelf());
  EXPECT_TRUE(find("Message")->activeSelf());
  EXPECT_EQ(text("Message/Line"), "Failed to save data");
  EXPECT_EQ(util_ItemInfo::m_KeyCount, 2);
  EXPECT_EQ(text("KeyCounter"), "");
  EXPECT_FALSE(pel::files::fileExists(util_SaveDataAds::dataFilePath()));
  EXPECT_FALSE(pel::prefs().hasKey(util_ItemInfo::KEY_KeyCount_SETTING));
  EXPECT_FALSE(pel::prefs().hasKey(util_ItemInfo::KEY_KeyCountChk_SETTING));
}

TEST_F(KeyPanelTest, AnUnwritableDataFolderFailsTheUnlockTheSameWay) {
  util_ItemInfo::m_KeyCount = 1;
  // The folder does not exist, so writing the unlock file fails although the id itself is valid.
  pel::paths::setDataFolder(data_.path() + "/missing/folder");
  useKey().openPanl(20001, tile());
  useKey().onOK();
  // Put back before the checks, so the rest of the test and the clean-up work with the real folder
  // again.
  pel::paths::setDataFolder(data_.path());

  EXPECT_EQ(text("Message/Line"), "Failed to save data");
  EXPECT_EQ(util_ItemInfo::m_KeyCount, 1);
}

TEST_F(KeyPanelTest, CancelOnlyHidesThePanel) {
  util_ItemInfo::m_KeyCount = 1;
  useKey().openPanl(20000, tile());
  useKey().hidePanl();
  EXPECT_FALSE(find("UseKey")->activeSelf());
  EXPECT_EQ(util_ItemInfo::m_KeyCount, 1);
  EXPECT_EQ(util_SaveDataAds::getLockAdsStatus(20000), 0);
}

// Opening the bonus panel is itself the grant, so closing and reopening it gives a second key: 0 →
// 1, then 1 → 2. No minimum time between two grants is kept.
TEST_F(KeyPanelTest, TwoBonusOpeningsInOneSecondGrantTwoKeys) {
  bonus().openPanl();
  EXPECT_EQ(text("Bonus/Exp"), "Get the key\n0 \u2192 1");
  bonus().hidePanl();
  EXPECT_FALSE(find("Bonus")->activeSelf());
  bonus().openPanl();

  EXPECT_TRUE(find("Bonus")->activeSelf());
  EXPECT_EQ(text("Bonus/Exp"), "Get the key\n1 \u2192 2");
  EXPECT_EQ(text("KeyCounter"), "2");
  EXPECT_EQ(util_ItemInfo::m_KeyCount, 2);
  const std::int32_t now = util::GetUnixTimeNOW();
  EXPECT_EQ(util_ItemInfo::m_KeyTime, now);

  const pel::Preferences stored = persistedPrefs();
  EXPECT_EQ(stored.getInt(util_ItemInfo::KEY_KeyCount_SETTING), 2);
  EXPECT_EQ(stored.getInt(util_ItemInfo::KEY_KeyTime_SETTING), now);
  // Unlike spending, a grant also stores its time, so the seal is checked against the same count
  // and time that are now on disk.
  EXPECT_TRUE(util_ItemInfo::keyCntDataChk(2, now, stored.getString(util_ItemInfo::KEY_KeyCountChk_SETTING)));
}

// The key granted by the first call must be visible to the other panel without a reload. The count
// goes 0, 1, 0, and the seal on disk ends up covering 0 together with the grant's time.
TEST_F(KeyPanelTest, ABonusKeyCanBeSpentAtOnce) {
  bonus().openPanl();
  useKey().openPanl(21005, tile());
  EXPECT_EQ(text("UseKey/Count"), "1 \u2192 0");
  useKey().onOK();
  EXPECT_EQ(util_ItemInfo::m_KeyCount, 0);
  EXPECT_EQ(text("KeyCounter"), "0");
  EXPECT_TRUE(util_ItemInfo::keyCntDataChk(0, util::GetUnixTimeNOW(),
                                           persistedPrefs().getString(util_ItemInfo::KEY_KeyCountChk_SETTING)));
}

}  // namespace
}  // namespace gallery_test
