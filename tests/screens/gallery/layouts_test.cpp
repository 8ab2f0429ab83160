// The start screen and the gallery as their real layouts build them, driven
// through the real input facade and UI hit test on the headless GL context:
// what each button does, what is placed and hidden, and that nothing the
// user can press overlaps or leaves the screen at 9:16, 3:4 and 9:19.5.
#include <algorithm>
#include <cmath>
#include <map>

#include "ads/register_types.h"
#include "deployment/deployment.h"
#include "gallery_fixture.h"
#include "painter/register_types.h"
#include "platform/ads/local/ad_layout.h"
#include "platform/physics/register_types.h"
#include "platform/render/png.h"
#include "platform/render/png_codec.h"
#include "platform/render/readable_texture.h"
#include "platform/render/register_types.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/resources.h"
#include "platform/runtime/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_types.h"
#include "platform/ui/text.h"
#include "panels/player_settings.h"
#include "screens/gallery/gallery_log.h"
#include "screens/gallery/go_Main.h"
#include "screens/gallery/obj_selectItemPanel.h"
#include "screens/gallery/obj_showGetBonusPanel.h"
#include "screens/gallery/obj_tilePager.h"
#include "screens/gallery/obj_useKeyKakuninnPanel.h"
#include "share/screenshot_share.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "state/finished_pictures.h"
#include "state/saved_state.h"
#include "state/tile_pictures.h"
#include "support/ui_input.h"
#include "view/register_types.h"

namespace gallery_test {
namespace {

using pel::ads::testing::VideoCall;

// Tiles are numbered from 100000 and laid out nine to a page. 100008 has k = 8 and lies on Page1
// (8 / 9 + 1 = 1); 100009 has k = 9 and is the first tile of Page2.
std::string tilePath(int itemID) {
  const int k = itemID - 100000;
  return "Canvas/Grid/Page" + std::to_string(k / 9 + 1) + "/Tile" + std::to_string(itemID);
}

// Sibling apps with names, as a deployment that has some configures them,
// for as long as it lives.
class NamedSiblings {
 public:
  // The current deployment is copied first and only the two names are changed in a second copy, so
  // the store links stay as they were. A scene has to be opened after this object is made for the
  // gallery to be built with the names.
  NamedSiblings() : saved_(pel::deployment()) {
    pel::Deployment d = saved_;
    d.storeLinks.siblingName = "Tidewatch";
    d.storeLinks.sibling2Name = "Lumen Garden";
    pel::setDeployment(d);
  }
  // Puts the saved deployment back at the end of the scope, also when a failed ASSERT leaves the
  // test early, so the names do not leak into the next test.
  ~NamedSiblings() { pel::setDeployment(saved_); }

 private:
  pel::Deployment saved_;
};

// Registers the component types and switches to the real content before a scene is opened, then
// gives the tests short ways to open, step, tap and look up by path. Checks on state that changes
// over time need a frame() between the action and the check.
class ScreenLayoutTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    pel::registerRenderTypes();
    pel::registerUiTypes();
    pel::registerViewTypes();
    pel::registerAdsTypes();
    useRealContent();
  }
  // Runs one frame after loading, so the tests see a scene that has been updated once. If the
  // scene does not load, the ASSERT leaves only this helper and the calling test goes on.
  void open(const std::string& name) {
    ASSERT_TRUE(engine_.openSceneNow(name));
    frame();
  }
  void frame() { engine_.runFrame(1.0 / 60); }
  void tap(const std::string& path) { pel::test::tapObject(engine_, path); }
  // A path that does not exist is recorded as a failure here, but null is still returned, so a
  // caller that can go on has to check for it.
  pel::Object* find(const std::string& path) {
    pel::Object* o = engine_.scene()->find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // Looks at the whole chain of parents: a tile on a hidden page is not shown even if it is active
  // itself. Because find() reports a missing path, EXPECT_FALSE(shown(...)) cannot pass on a
  // misspelt name.
  bool shown(const std::string& path) {
    pel::Object* o = find(path);
    return o && o->activeInHierarchy();
  }
};

TEST_F(ScreenLayoutTest, TheStartScreenLoadsCleanlyAndStartsTheVideoAdService) {
  open("S_Start");
  // The first logged line is added to the failure message; the empty check is needed because
  // front() on an empty list is undefined.
  EXPECT_EQ(log_.errorCount(), 0) << (log_.lines().empty() ? "" : log_.lines().front().text);
  EXPECT_EQ(video_.callsOf(VideoCall::Kind::Initialize).size(), 1u)
      << "an obj_Ad opens before the scratch screen";
  EXPECT_EQ(util_SaveData::g_isStart, 1);
}

TEST_F(ScreenLayoutTest, TheStartScreensButtonsOpenTheStoreAndTheGallery) {
  open("S_Start");
  tap("Canvas/PromoButton1");
  tap("Canvas/PromoButton2");
  // Comparing the whole list checks the order of the two links and also that neither tap opened a
  // further one.
  EXPECT_EQ(links_.urls, (std::vector<std::string>{pel::deployment().storeLinks.siblingAndroid,
                                                   pel::deployment().storeLinks.thisAppAndroid}));
  EXPECT_EQ(sceneName(), "S_Start");
  tap("Canvas/StartButton");
  frame();
  EXPECT_EQ(sceneName(), "S_Main");
}

TEST_F(ScreenLayoutTest, TheGalleryPlacesSixteenTilesInOrderWithTheirMiniatures) {
  open("S_Main");
  EXPECT_EQ(log_.errorCount(), 0) << (log_.lines().empty() ? "" : log_.lines().front().text);
  auto* gallery = engine_.scene()->findFirst<go_Main>(true);
  ASSERT_NE(gallery, nullptr);
  // Asserted, not just expected, because the loop below indexes all sixteen entries.
  ASSERT_EQ(gallery->m_obj_selectItemPanelArr.size(), 16u);
  for (int k = 0; k < 16; ++k) {
    obj_selectItemPanel* tile = gallery->m_obj_selectItemPanelArr[k];
    ASSERT_NE(tile, nullptr) << k;
    EXPECT_EQ(tile->m_itemID, 100000 + k);
    EXPECT_EQ(tile->m_go_Main, gallery);
    // Compares addresses, so the entry in the array must be the very object at that place in the
    // layout. Entry 9 must be Tile100009 under Page2; a tile wired to the wrong slot fails here
    // even if its number is right.
    EXPECT_EQ(&tile->object(), find(tilePath(100000 + k)));
    auto* image = tile->object().getComponent<pel::Image>();
    ASSERT_TRUE(image && image->sprite) << k;
    EXPECT_EQ(image->sprite->resourcePath(), "Surface/mini/" + std::to_string(100000 + k));
  }
  EXPECT_NE(gallery->m_obj_reviewPanel, nullptr);
  EXPECT_NE(gallery->m_obj_msgPanel, nullptr);
}

TEST_F(ScreenLayoutTest, TheGalleryOpensWithItsPanelsHiddenAndTheHintShown) {
  open("S_Main");
  for (const char* panel : {"ReviewPanel", "MessagePanel", "AdPanel", "UseKeyPanel", "BonusPanel"})
    EXPECT_FALSE(shown(std::string("Canvas/") + panel)) << panel;
  EXPECT_TRUE(shown("Canvas/Hint"));
  EXPECT_TRUE(shown("Canvas/Grid/Page1"));
  EXPECT_FALSE(shown("Canvas/Grid/Page2"));
  // The gallery opens on the first page, so there is nothing to go back to.
  EXPECT_FALSE(shown("Canvas/PagerBar/PrevButton"));
  // Nothing on the screen opens the key panels.
  for (pel::Button* button : engine_.scene()->findAll<pel::Button>(true))
    for (const pel::Binding& b : button->onClick) {
      // A button fails only if its target carries one of the two key panel components and its
      // operation is openPanl, spelt exactly so. Other operations on these panels, such as their
      // own close buttons, are allowed.
      const bool keyPanel = b.target && (b.target->getComponent<obj_useKeyKakuninnPanel>() ||
                                         b.target->getComponent<obj_showGetBonusPanel>());
      EXPECT_FALSE(keyPanel && b.operation == "openPanl") << button->object().path() << " opens a key panel";
    }
}

TEST_F(ScreenLayoutTest, ATappedTileOpensItsPictureOnTheScratchScreen) {
  open("S_Main");
  // The hint is tapped away first, and the tile is looked up again by its path afterwards, so the
  // tap goes to where the tile is by then.
  tap("Canvas/Hint");
  EXPECT_FALSE(shown("Canvas/Hint"));
  tap(tilePath(100004));
  frame();
  EXPECT_EQ(sceneName(), "S_fingerEdit");
  EXPECT_EQ(util_SaveData::g_selectItemID, 100004);
}

TEST_F(ScreenLayoutTest, TheSecondPageHoldsTheLastSevenPictures) {
  open("S_Main");
  tap("Canvas/PagerBar/NextButton");
  EXPECT_FALSE(shown("Canvas/Grid/Page1"));
  EXPECT_TRUE(shown("Canvas/Grid/Page2"));
  // The player's own pictures follow on the third page.
  EXPECT_TRUE(shown("Canvas/PagerBar/NextButton"));
  // The sixteen shipped pictures take two pages, nine and seven, and the player's own add the
  // third.
  EXPECT_EQ(find("Canvas/PagerBar/PageLabel")->getComponent<pel::Text>()->text, "2 / 3");
  tap(tilePath(100015));
  frame();
  EXPECT_EQ(util_SaveData::g_selectItemID, 100015);
}

TEST_F(ScreenLayoutTest, TheFirstFrameDecodesOnlyTheFirstPagesPictures) {
  pel::Resources::clear();  // no picture left decoded by an earlier gallery
  open("S_Main");
  // Tells whether the tile's sprite still waits to be decoded. The ids are split at the page
  // border: 100000 to 100008 are on the first page, 100009 to 100015 on the second.
  auto deferred = [this](int itemID) {
    auto* image = find(tilePath(itemID))->getComponent<pel::Image>();
    return image && image->sprite && image->sprite->isDeferred();
  };
  for (int id = 100000; id <= 100008; ++id) EXPECT_FALSE(deferred(id)) << id << " is shown";
  for (int id = 100009; id <= 100015; ++id) EXPECT_TRUE(deferred(id)) << id << " is not shown yet";
  // Turning the page and running a frame is what makes the second page's pictures decode; the same
  // seven ids that were deferred above must now be ready.
  tap("Canvas/PagerBar/NextButton");
  frame();
  for (int id = 100009; id <= 100015; ++id) EXPECT_FALSE(deferred(id)) << id << " is shown";
}

TEST_F(ScreenLayoutTest, AHorizontalSwipeTurnsOnePageAndOpensNoPicture) {
  open("S_Main");
  tap("Canvas/Hint");
  auto* pager = engine_.scene()->findFirst<obj_tilePager>();
  const int width = pel::screen::width();
  // Plays one finger from start to end: down, six equal moves, then up at the final point. The
  // third move is halfway (3 / 6). The frame after it gives a scene change wrongly started by the
  // swipe time to happen before the scene's name is checked.
  auto swipe = [&](glm::vec2 from, glm::vec2 by) {
    pel::test::touchFrame(engine_, pel::TouchPhase::Began, from);
    for (int i = 1; i <= 6; ++i) pel::test::touchFrame(engine_, pel::TouchPhase::Moved, from + by * (i / 6.0f));
    pel::test::touchFrame(engine_, pel::TouchPhase::Ended, from + by);
    frame();
  };
  // Most swipes start on a tile on purpose: if the release were taken for a tap, that tile would
  // open its picture.
  const glm::vec2 onTile = pel::test::uiCenter(engine_, tilePath(100004));
  // Halfway between two rows of tiles: the gap between them.
  const glm::vec2 between = (onTile + pel::test::uiCenter(engine_, tilePath(100001))) * 0.5f;
  struct Step {
    const char* name;
    glm::vec2 from, by;
    int page;
  };
  const float w = static_cast<float>(width);
  // The steps build on each other, so their order matters: the page goes 0, 1, 2, 2, 2, 2, 1, 0,
  // 1. The two swipes that must not count go to the right from page 2, where a counted one would
  // show as page 1. Lengths are shares of the screen width, so they hold at any test size.
  for (const Step& step : {Step{"to the left: on", onTile, {-0.4f * w, 0}, 1},
                           Step{"again: on to the own pictures", onTile, {-0.4f * w, 0}, 2},
                           Step{"again: the last page stays", onTile, {-0.4f * w, 0}, 2},
                           Step{"too short", onTile, {0.1f * w, 0}, 2},
                           Step{"more up than sideways", onTile, {0.2f * w, 0.3f * w}, 2},
                           Step{"to the right: back", onTile, {0.4f * w, 0}, 1},
                           Step{"back again", onTile, {0.4f * w, 0}, 0},
                           Step{"from between the tiles", between, {-0.4f * w, 0}, 1}}) {
    SCOPED_TRACE(step.name);
    swipe(step.from, step.by);
    EXPECT_EQ(pager->currentPage(), step.page);
    EXPECT_EQ(sceneName(), "S_Main") << "a swipe is no tap";
  }
  // The selection is still the first picture, so none of the swipes chose the tile it began on.
  EXPECT_EQ(util_SaveData::g_selectItemID, 100000);
}

// A mark stands for a saved state that reopening the picture can load: the
// flag alone (its file deleted or damaged) marks nothing.
TEST_F(ScreenLayoutTest, ATileIsMarkedWhenItsPictureHasASavedStateThatCanBeLoaded) {
  // A picture of 4 x 4 pixels is enough here: the mark depends on whether the file can be loaded,
  // not on what it shows.
  const std::vector<std::uint8_t> state = pel::png::encode(*pel::ReadableTexture::create(4, 4));
  pel::files::createFolder(pel::paths::dataFolder() + "/STex");
  // Sets both halves of a saved state, the flag and the file. The cases below then leave out or
  // spoil one half at a time.
  auto place = [](int id, const std::vector<std::uint8_t>& bytes) {
    util_SaveData::setSaveInfo(id);
    pel::files::writeBytes(pel::savedStatePath(id), bytes);
  };
  place(100003, state);
  place(100005, state);
  pel::markFinished(100005);  // saved and finished: the finished mark alone
  pel::markFinished(100006);  // finished without a saved state: no mark
  util_SaveData::setSaveInfo(100007);  // flagged, its file deleted
  // The first half of the bytes still begins like a PNG but breaks off before the end, so the file
  // exists and yet cannot be decoded. Marking it finished as well shows that the finished mark
  // needs a loadable state too.
  place(100008, {state.begin(), state.begin() + state.size() / 2});  // damaged
  pel::markFinished(100008);
  open("S_Main");
  for (int id = 100000; id <= 100008; ++id) {
    // Each id is compared with the one that should carry the mark, so a missing mark and a stray
    // one both fail. 100005 must not show the saved mark although it has a saved state.
    EXPECT_EQ(shown(tilePath(id) + "/SavedMark"), id == 100003) << id;
    EXPECT_EQ(shown(tilePath(id) + "/FinishedMark"), id == 100005) << id;
  }
}

// A saved picture's tile shows its tile picture; a tile without a saved
// state, or whose tile picture is missing or damaged, keeps the stock one.
TEST_F(ScreenLayoutTest, ATileShowsItsPicturesSavedStateFromItsSmallTilePicture) {
  ASSERT_TRUE(pel::files::createFolder(pel::tilePictureFolder()));
  // Four bytes a pixel. The cast comes first so that the product is worked out in size_t, not int.
  const std::vector<std::uint8_t> tile(static_cast<std::size_t>(pel::kTileWidth) * pel::kTileHeight * 4, 0);
  std::vector<std::uint8_t> green = tile;
  // Sets green and alpha in each pixel and leaves red and blue at 0, which gives an opaque (0,
  // 200, 0, 255) that can be told from the stock picture.
  for (std::size_t i = 0; i < green.size(); i += 4) green[i + 1] = 200, green[i + 3] = 255;
  const std::vector<std::uint8_t> file = pel::png::encodeRgba8(green, pel::kTileWidth, pel::kTileHeight);
  ASSERT_TRUE(pel::files::writeBytes(pel::tilePicturePath(100003), file));
  ASSERT_TRUE(pel::files::writeBytes(pel::tilePicturePath(100004), file));  // no saved state: not shown
  // Sixty bytes hold the PNG signature and header (8 + 25 bytes) but not the complete picture, so
  // reading the file works and decoding it fails.
  ASSERT_TRUE(pel::files::writeBytes(pel::tilePicturePath(100007), std::vector<std::uint8_t>(file.begin(), file.begin() + 60)));
  // 100005 has no tile picture. Each has its state file: a tile shows only
  // a saved state that reopening the picture can load.
  ASSERT_TRUE(pel::files::createFolder(pel::paths::dataFolder() + "/STex"));
  // These three have a loadable saved state and differ only in their tile picture: good for
  // 100003, missing for 100005, cut short for 100007. 100004 is the reverse, a good tile picture
  // without a saved state.
  for (int id : {100003, 100005, 100007}) {
    util_SaveData::setSaveInfo(id);
    ASSERT_TRUE(pel::files::writeBytes(pel::savedStatePath(id), file));
  }
  open("S_Main");
  for (int id = 100000; id <= 100008; ++id) {
    auto* tile = find(tilePath(id))->getComponent<obj_selectItemPanel>();
    auto* image = tile->object().getComponent<pel::Image>();
    ASSERT_TRUE(image && image->sprite) << id;
    EXPECT_EQ(tile->showsSavedState(), id == 100003) << id;
    if (id != 100003) {
      EXPECT_EQ(image->sprite->resourcePath(), "Surface/mini/" + std::to_string(id)) << id;
      continue;
    }
    const std::shared_ptr<pel::Texture> texture = image->sprite->texture();
    // Has to hold before the cast below, since static_pointer_cast does not check the type itself.
    ASSERT_TRUE(texture && texture->isReadable());
    EXPECT_EQ(texture->width(), pel::kTileWidth);
    EXPECT_EQ(texture->height(), pel::kTileHeight);
    // Compares each byte, so the tile must show the file's pixels unscaled and with unchanged
    // colours.
    EXPECT_EQ(std::static_pointer_cast<pel::ReadableTexture>(texture)->rgba8(), green);
  }
  // Only the damaged tile picture is an error: the decoder's line and the tile's.
  EXPECT_EQ(log_.errorCount(), 2);
  // One of the two errors carries the tile's own code. The missing tile picture of 100005 adds
  // none, as having no tile picture is a normal state.
  EXPECT_EQ(log_.errorCount(pel::gallery_log::kTilePictureUnreadable), 1);
}

// The gallery's gear opens the same settings panel as the scratch screen.
TEST_F(ScreenLayoutTest, TheGearOpensTheSettingsPanel) {
  open("S_Main");
  EXPECT_FALSE(shown("Canvas/SettingsPanel"));
  tap("Canvas/SettingsButton");
  ASSERT_TRUE(shown("Canvas/SettingsPanel"));
  // Reads the text at the right of a settings row by the row's name, so the check is on what the
  // player sees and not on the stored value.
  const auto state = [&](const char* row) {
    return find(std::string("Canvas/SettingsPanel/Window/") + row + "/State")->getComponent<pel::Text>()->text;
  };
  EXPECT_EQ(state("VibrationRow"), "On");
  tap("Canvas/SettingsPanel/Window/VibrationRow");
  EXPECT_EQ(state("VibrationRow"), "Off");
  // The fallback of -1 tells a stored 0 from a setting that was never written.
  EXPECT_EQ(pel::prefs().getInt(pel::settings::kVibrationKey, -1), 0);
  tap("Canvas/SettingsPanel/Window/DoneButton");
  EXPECT_FALSE(shown("Canvas/SettingsPanel"));
  EXPECT_EQ(log_.errorCount(), 0);
}

TEST_F(ScreenLayoutTest, TheSixthChoiceShowsTheReviewPromptWhoseOkOpensTheReviewLink) {
  // Five choices are counted before the gallery opens, so the next tap is the sixth and brings up
  // the prompt instead of the picture.
  pel::prefs().setInt(go_Main::KEY_PreViewCnt, 5);
  open("S_Main");
  tap(tilePath(100002));
  frame();
  EXPECT_EQ(sceneName(), "S_Main");
  ASSERT_TRUE(shown("Canvas/ReviewPanel"));
  tap(tilePath(100002));  // behind the prompt: the backdrop takes the tap
  frame();
  EXPECT_EQ(sceneName(), "S_Main");
  tap("Canvas/ReviewPanel/Window/OKButton");
  EXPECT_FALSE(shown("Canvas/ReviewPanel"));
  EXPECT_EQ(links_.urls, std::vector<std::string>{pel::deployment().storeLinks.reviewPrompt});
  // The same tile opens its picture now: the prompt held back one choice only and does not come
  // again on the seventh.
  tap(tilePath(100002));
  frame();
  EXPECT_EQ(sceneName(), "S_fingerEdit");
}

// The back key closes the panel on top, as its own close button would, and
// is the app's only while a panel is open; a tap beside the "More apps"
// window closes it, a tap inside does not.
TEST_F(ScreenLayoutTest, TheBackKeyClosesTheTopPanelAndATapBesideMoreAppsClosesIt) {
  // Needed before the scene opens, because the "More apps" button used further down is hidden when
  // no sibling app has a name.
  NamedSiblings siblings;
  open("S_Main");
  // One press of the back key: a frame with Escape held, then a frame with nothing held. Without
  // the second, the key would still be down at the next call and would not count as a new press.
  auto back = [&] {
    pel::InputFrame down;
    down.keysHeld.insert(pel::Key::Escape);
    pel::input().queue(down);
    frame();
    pel::input().queue(pel::InputFrame{});
    frame();
  };
  frame();
  EXPECT_FALSE(pel::input().backKeyWanted()) << "the gallery without a panel has a use for the back key";
  back();
  EXPECT_EQ(sceneName(), "S_Main");

  for (const char* panel : {"ReviewPanel", "AdPanel", "UseKeyPanel", "BonusPanel", "MessagePanel"}) {
    SCOPED_TRACE(panel);
    // The panels are switched on directly, without the buttons or events that would open them, so
    // each can be tested the same way. The frame after it lets the input learn that the back key
    // is wanted.
    find(std::string("Canvas/") + panel)->setActive(true);
    frame();
    EXPECT_TRUE(pel::input().backKeyWanted());
    back();
    EXPECT_FALSE(shown(std::string("Canvas/") + panel));
    EXPECT_EQ(sceneName(), "S_Main");
  }
  // Two open: the top one (later in the layout) closes first.
  find("Canvas/AdPanel")->setActive(true);
  find("Canvas/MessagePanel")->setActive(true);
  // One press closes one panel. AdPanel must stay open under the message until the second press.
  back();
  EXPECT_FALSE(shown("Canvas/MessagePanel"));
  EXPECT_TRUE(shown("Canvas/AdPanel"));
  back();
  EXPECT_FALSE(shown("Canvas/AdPanel"));

  tap("Canvas/Header/MoreAppsButton");
  ASSERT_TRUE(shown("Canvas/AdPanel"));
  tap("Canvas/AdPanel/Window/Title");
  EXPECT_TRUE(shown("Canvas/AdPanel")) << "a tap inside the window closed it";
  const pel::Rect window = find("Canvas/AdPanel/Window")->getComponent<pel::RectTransform>()->screenRect(nullptr);
  // Aims at the middle of the window's width, 20 pixels below its bottom edge; y grows upwards, so
  // window.y is the bottom.
  pel::test::tapAt(engine_, {window.x + window.width * 0.5f, window.y - 20.0f});
  EXPECT_FALSE(shown("Canvas/AdPanel")) << "a tap beside the window left it open";
  // Neither the tap on the title nor the one beside the window reached a sibling app's button.
  EXPECT_TRUE(links_.urls.empty());
}

// "More apps" lists the sibling apps the deployment names, by those names,
// and is left out when it names none.
TEST_F(ScreenLayoutTest, MoreAppsShowsTheConfiguredSiblingsOrIsLeftOut) {
  open("S_Main");
  EXPECT_FALSE(shown("Canvas/Header/MoreAppsButton")) << "no sibling app is configured";
  {
    NamedSiblings siblings;
    // The scene is opened again because the names are put into the layout when the gallery is
    // built, not while it is open.
    open("S_Main");
    ASSERT_TRUE(shown("Canvas/Header/MoreAppsButton"));
    tap("Canvas/Header/MoreAppsButton");
    EXPECT_EQ(find("Canvas/AdPanel/Window/App1Button/Label")->getComponent<pel::Text>()->text, "Tidewatch");
    EXPECT_EQ(find("Canvas/AdPanel/Window/App2Button/Label")->getComponent<pel::Text>()->text, "Lumen Garden");
  }
  // Only the second app gets a name here, which shows that each button depends on its own name:
  // App2Button is listed alone, and one name is enough for "More apps" to appear.
  pel::Deployment one = pel::deployment();
  one.storeLinks.sibling2Name = "Lumen Garden";
  const pel::Deployment saved = pel::deployment();
  pel::setDeployment(one);
  open("S_Main");
  tap("Canvas/Header/MoreAppsButton");
  EXPECT_FALSE(shown("Canvas/AdPanel/Window/App1Button"));
  EXPECT_TRUE(shown("Canvas/AdPanel/Window/App2Button"));
  // Restored by hand because no guard object is used for this case. The checks above are EXPECTs,
  // which carry on after a failure, so this line is still reached.
  pel::setDeployment(saved);
}

// Once tapped away the hint stays away, in this visit and the next, and the
// tiles move up into its room instead of leaving an empty band.
TEST_F(ScreenLayoutTest, TheHintOnceTappedAwayStaysAwayAndTheTilesTakeItsRoom) {
  // The top edge of the first tile, which stands in the top row and so shows how far up the grid
  // reaches.
  auto tileTop = [&] {
    return find(tilePath(100000))->getComponent<pel::RectTransform>()->screenRect(nullptr).yMax();
  };
  pel::screen::setSize(540, 960);
  open("S_Main");
  ASSERT_TRUE(shown("Canvas/Hint"));
  const pel::Rect hint = find("Canvas/Hint")->getComponent<pel::RectTransform>()->screenRect(nullptr);
  const float withHint = tileTop();
  EXPECT_LE(withHint, hint.y + 0.5f) << "the hint covers the tiles";
  tap("Canvas/Hint");
  frame();
  EXPECT_FALSE(shown("Canvas/Hint"));
  const float without = tileTop();
  // Together with the next check this gives the new top a range: more than 20 pixels higher than
  // before, yet at least 20 below the hint's old top edge. With a hint from 700 to 760 and tiles
  // up to 696, it must be above 716 and at most 740.
  EXPECT_GT(without, withHint + 20.0f) << "the tiles left the hint's room empty";
  EXPECT_LE(without, hint.yMax() - 20.0f) << "the tiles went too far up";

  open("S_Main");
  EXPECT_FALSE(shown("Canvas/Hint")) << "the hint came back";
  // The grid must be in the higher place from the first frame of the new visit, not only after a
  // hint has been closed.
  EXPECT_FLOAT_EQ(tileTop(), without);
  pel::screen::setSize(pel::test::kGlScreenSize, pel::test::kGlScreenSize);
}

TEST_F(ScreenLayoutTest, TheHeaderButtonsReviewPromoteAndShare) {
  NamedSiblings siblings;
  open("S_Main");
  tap("Canvas/Header/ReviewButton");
  tap("Canvas/Header/MoreAppsButton");
  EXPECT_TRUE(shown("Canvas/AdPanel"));
  tap("Canvas/AdPanel/Window/App2Button");
  EXPECT_FALSE(shown("Canvas/AdPanel"));
  // Two links for four taps: opening "More apps" adds none, and the app's button both opens its
  // link and closes the panel.
  EXPECT_EQ(links_.urls, (std::vector<std::string>{pel::deployment().storeLinks.galleryReview,
                                                   pel::deployment().storeLinks.sibling2Android}));

  tap("Canvas/Header/ShareButton");
  frame();
  EXPECT_EQ(shares_.shares, (std::vector<pel::RecordingShareSheet::Shared>{
                                {"#Vantrel #Pelloria", pel::deployment().storeLinks.thisAppAndroid, pel::ScreenshotPath()}}));
  EXPECT_TRUE(pel::files::fileExists(pel::ScreenshotPath()));
  {
    // The picture is the screen below the banner's band.
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(pel::files::readBytes(pel::ScreenshotPath(), bytes));
    const std::shared_ptr<pel::ReadableTexture> shot = pel::png::decodeTexture(bytes);
    ASSERT_NE(shot, nullptr);
    auto* band = find("Canvas/BannerArea")->getComponent<pel::RectTransform>();
    EXPECT_EQ(shot->width(), pel::screen::width());
    // The band is at the top and y grows upwards, so its bottom edge is the height of what is left
    // below it. The edge is rounded down: at 883.6 the picture has 883 rows and takes in no part
    // of the band.
    EXPECT_EQ(shot->height(), static_cast<int>(std::floor(band->screenRect(band->eventCamera()).y)));
    // Guards against a band of no height at the top edge, with which the check above would pass
    // for a picture of the full screen.
    EXPECT_LT(shot->height(), pel::screen::height());
  }
  EXPECT_TRUE(shown("Canvas/Toast")) << "a toast confirms the share";
  EXPECT_EQ(find("Canvas/Toast/Label")->getComponent<pel::Text>()->text, "Shared");
}

TEST_F(ScreenLayoutTest, ThePainterButtonOpensTheMaskPainterOnTheSelectedPicture) {
  // The painter's scene uses component types that SetUp does not register, so they are added
  // before the button can open it.
  pel::registerPhysicsTypes();
  pel::registerPainterTypes();
  // Set before the gallery opens, and not the first picture, so the painter must take up the
  // selection and not a default.
  util_SaveData::g_selectItemID = 100005;
  open("S_Main");
  tap("Canvas/Header/PainterButton");
  frame();
  ASSERT_EQ(sceneName(), "S_paint");
  EXPECT_EQ(log_.errorCount(), 0);
  auto* picture = find("Picture")->getComponent<pel::SpriteRenderer>();
  // Compares texture pointers: loading the sprite again must give the texture the scene already
  // uses.
  EXPECT_EQ(picture->sprite()->texture(), pel::Resources::load<pel::Sprite>("Surface/color/100005")->texture());
}

TEST_F(ScreenLayoutTest, TheGallerysTestCaptureLeavesAScreenshotAndSharesNothing) {
  open("S_Main");
  // An older file with known content is put in place so that the test can see it being removed.
  ASSERT_TRUE(pel::files::writeText(pel::ScreenshotPath(), "old"));
  engine_.scene()->findFirst<go_Main>()->onTest();
  // The old file must be gone as soon as onTest() returns, before a frame has run. A file found
  // after the two frames is therefore a new one.
  EXPECT_FALSE(pel::files::fileExists(pel::ScreenshotPath()));
  frame();
  frame();
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(pel::files::readBytes(pel::ScreenshotPath(), bytes));
  EXPECT_GT(bytes.size(), 8u);
  EXPECT_TRUE(shares_.shares.empty());
}

// Nothing the user can press overlaps another or leaves the screen, and the
// banner fits its area, for each screen size.
struct Aspect {
  int width, height;
  // googletest calls this to print the parameter, so a failure names the size, such as 1080x2340,
  // instead of raw bytes.
  friend void PrintTo(const Aspect& a, std::ostream* os) { *os << a.width << "x" << a.height; }
};

// Each test runs once for each size in the list at the end. It must set the screen size before
// opening a scene, as the fixture only puts the size back afterwards.
class LayoutGeometryTest : public ScreenLayoutTest, public ::testing::WithParamInterface<Aspect> {
 protected:
  // Restoring the size here and not in the tests makes it happen also when an ASSERT ends a test
  // early.
  void TearDown() override {
    pel::screen::setSize(pel::test::kGlScreenSize, pel::test::kGlScreenSize);
    ScreenLayoutTest::TearDown();
  }
  // Needs a common area on both axes, with half a pixel of slack for rounding. If a ends at 100, a
  // b starting at 99.6 only touches it, while one starting at 99 overlaps.
  static bool overlap(const pel::Rect& a, const pel::Rect& b) {
    return a.x < b.xMax() - 0.5f && b.x < a.xMax() - 0.5f && a.y < b.yMax() - 0.5f && b.y < a.yMax() - 0.5f;
  }
  // The same slack, outwards: a part that sticks out by 0.4 pixels still counts as inside.
  static bool inside(const pel::Rect& inner, const pel::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMax() <= outer.yMax() + 0.5f;
  }
  // The object must have a RectTransform. Its own event camera is used, so the rectangle is where
  // the UI hit test would find it on the screen.
  static pel::Rect rectOf(pel::Object& o) {
    auto* r = o.getComponent<pel::RectTransform>();
    return r->screenRect(r->eventCamera());
  }
  // Every shown button under `root` lies inside `bounds` and clear of the
  // others; so do the shown parts laid out directly in `root` (its children
  // but those that cover all of it, such as backgrounds and full-screen panels).
  void expectApart(pel::Object& root, const pel::Rect& bounds, const std::string& what) {
    // Buttons and direct children are checked in two separate passes. In one list, a button inside
    // a header or a window would be reported as overlapping the very part that holds it.
    std::vector<pel::Object*> parts;
    for (pel::Button* b : root.getComponentsInChildren<pel::Button>()) parts.push_back(&b->object());
    expectDisjoint(parts, bounds, what);
    parts.clear();
    for (const auto& child : root.children())
      if (child->activeSelf() && child->getComponent<pel::RectTransform>() && !coversAll(rectOf(*child), bounds))
        parts.push_back(child.get());
    expectDisjoint(parts, bounds, what);
  }
  // The arguments are turned round: the bounds have to fit inside r.
  static bool coversAll(const pel::Rect& r, const pel::Rect& bounds) { return inside(bounds, r); }
  static void expectDisjoint(const std::vector<pel::Object*>& parts, const pel::Rect& bounds, const std::string& what) {
    for (size_t i = 0; i < parts.size(); ++i) {
      const pel::Rect a = rectOf(*parts[i]);
      EXPECT_TRUE(inside(a, bounds)) << what << ": " << parts[i]->path() << " leaves its area";
      // Starts at i + 1, so each pair is compared once and no part with itself: four parts make
      // six pairs. An empty list passes.
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(overlap(a, rectOf(*parts[j]))) << what << ": " << parts[i]->path() << " overlaps "
                                                    << parts[j]->path();
    }
  }
};

TEST_P(LayoutGeometryTest, TheStartScreensButtonsStayApartOnTheScreen) {
  const Aspect a = GetParam();
  pel::screen::setSize(a.width, a.height);
  open("S_Start");
  expectApart(*find("Canvas"), {0, 0, float(a.width), float(a.height)}, "start screen");
}

TEST_P(LayoutGeometryTest, TheGallerysButtonsAndPanelsStayApartAndClearOfTheBanner) {
  const Aspect a = GetParam();
  pel::screen::setSize(a.width, a.height);
  open("S_Main");
  const pel::Rect screen{0, 0, float(a.width), float(a.height)};
  const pel::Rect bannerArea = rectOf(*find("Canvas/BannerArea"));
  // Works out where the ad layout puts a banner at this screen size, so the area in the scene is
  // checked against the same calculation and not against a fixed number.
  const pel::ads::PixelRect banner =
      pel::ads::bannerRect(pel::ads::AdSize::banner(), pel::ads::AdPosition::Top, a.width, a.height);
  EXPECT_TRUE(inside({banner.x, banner.y, banner.width, banner.height}, bannerArea)) << "the banner leaves its area";
  for (int page : {1, 2}) {
    // Pages count from 0 here and from 1 in the failure messages. Only the page on show is
    // checked, as the tiles of both pages would overlap.
    engine_.scene()->findFirst<obj_tilePager>()->showPage(page - 1);
    expectApart(*find("Canvas"), screen, "gallery page " + std::to_string(page));
    for (pel::Button* b : find("Canvas")->getComponentsInChildren<pel::Button>())
      EXPECT_FALSE(overlap(rectOf(b->object()), bannerArea)) << b->object().path() << " lies under the banner";
  }
  for (const char* panel : {"ReviewPanel", "MessagePanel", "AdPanel", "UseKeyPanel", "BonusPanel"}) {
    pel::Object* o = find(std::string("Canvas/") + panel);
    o->setActive(true);
    pel::Object* window = o->find("Window");
    ASSERT_NE(window, nullptr) << panel;
    EXPECT_TRUE(inside(rectOf(*window), screen)) << panel;
    // Measured against the window, not the screen: a panel is meant to cover the gallery behind
    // it, so only the parts within the window must stay clear of each other.
    expectApart(*window, rectOf(*window), panel);
    // Closed again so that the next panel is checked on its own.
    o->setActive(false);
  }
}

TEST_P(LayoutGeometryTest, AfterAResizeEachScreenIsLaidOutAsIfItHadOpenedAtThatSize) {
  const Aspect a = GetParam();
  // Records where each visible part stands, by its path, so that two builds of the same scene can
  // be compared part by part.
  auto rects = [&] {
    std::map<std::string, pel::Rect> out;
    for (pel::RectTransform* r : find("Canvas")->getComponentsInChildren<pel::RectTransform>())
      if (r->object().activeInHierarchy()) out[r->object().path()] = r->screenRect(r->eventCamera());
    return out;
  };
  for (const char* name : {"S_Start", "S_Main"}) {
    SCOPED_TRACE(name);
    pel::screen::setSize(a.width, a.height);
    open(name);
    const std::map<std::string, pel::Rect> fresh = rects();
    // The second run starts from another size and then changes to the tested one. At 540 x 960
    // nothing changes, so that case only compares two openings of the scene.
    pel::screen::setSize(540, 960);
    open(name);
    pel::screen::setSize(a.width, a.height);
    // The layout follows the new size during a frame, so the rectangles are read after one.
    frame();
    const std::map<std::string, pel::Rect> resized = rects();
    // Checked first because a part that is shown in only one of the two runs would otherwise be
    // missed or make at() below throw.
    ASSERT_EQ(resized.size(), fresh.size());
    for (const auto& [path, r] : fresh) {
      const pel::Rect& s = resized.at(path);
      EXPECT_TRUE(std::abs(s.x - r.x) < 0.5f && std::abs(s.y - r.y) < 0.5f && std::abs(s.width - r.width) < 0.5f &&
                  std::abs(s.height - r.height) < 0.5f)
          << path << " is at (" << s.x << ", " << s.y << ", " << s.width << " x " << s.height << "), opened there ("
          << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutGeometryTest,
                         ::testing::Values(Aspect{540, 960}, Aspect{1080, 1920}, Aspect{720, 960}, Aspect{1536, 2048},
                                           Aspect{1080, 2340}, Aspect{768, 1024}, Aspect{1080, 1080},
                                           Aspect{1280, 720}),
                         [](const auto& info) {
                           // Builds test names such as 1080x2340. googletest allows only letters,
                           // digits and underscores in them and wants each to be different, so two
                           // equal sizes cannot be listed.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace gallery_test
