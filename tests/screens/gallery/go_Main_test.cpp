// The gallery's controller: banner set-up and release, the preview counter
// with the review prompt on the sixth choice, the tiles' id limit, the
// review link.
#include "screens/gallery/go_Main.h"

#include "deployment/deployment.h"
#include "gallery_fixture.h"
#include "screens/gallery/gallery_log.h"
#include "screens/gallery/obj_reviewPanel.h"
#include "screens/gallery/obj_selectItemPanel.h"

namespace gallery_test {
namespace {

using pel::ads::testing::ScriptedAdNetwork;

// A gallery with its review prompt (hidden) and two tiles.
nlohmann::json galleryLayout(int tileA, int tileB) {
  // In these nested braces a list of pairs that each start with a string becomes a JSON object,
  // and other lists become arrays. The additional braces around a component make it an array of
  // one object; dropping a pair changes the layout's shape.
  auto tile = [](const std::string& name, int id) {
    return nlohmann::json{{"name", name},
                          {"components",
                           {{{"type", "obj_selectItemPanel"},
                             {"fields", {{"m_itemID", id}, {"m_go_Main", "/Gallery"}}}}}}};
  };
  // The gallery and its tiles refer to each other by object path, so renaming an object here means
  // changing the paths as well. The review object starts inactive, which is what lets
  // reviewShown() tell that the prompt was opened.
  return {{"objects",
           {{{"name", "Gallery"},
             {"components",
              {{{"type", "go_Main"},
                {"fields",
                 {{"m_obj_reviewPanel", "/Review"}, {"m_obj_selectItemPanelArr", {"/TileA", "/TileB"}}}}}}}},
            {{"name", "Review"}, {"active", false}, {"components", {{{"type", "obj_reviewPanel"}}}}},
            tile("TileA", tileA),
            tile("TileB", tileB)}}};
}

class GalleryScreenTest : public GalleryTest {
 protected:
  // May be called repeatedly in one test. Each call replaces the open scene, so pointers taken
  // from an earlier gallery must not be used afterwards, while preferences and statics carry over.
  // Both default ids are within the limit for tiles.
  go_Main* openGallery(int tileA = 100000, int tileB = 100001) {
    writeLayout("gallery", galleryLayout(tileA, tileB));
    EXPECT_TRUE(engine_.openSceneNow("gallery"));
    return engine_.scene()->findFirst<go_Main>(true);
  }
  // Looks in the current scene and does not check for null, so call it only while the gallery is
  // open.
  obj_selectItemPanel* tile(const std::string& name) {
    return engine_.scene()->find(name)->getComponent<obj_selectItemPanel>();
  }
  bool reviewShown() { return engine_.scene()->find("Review")->activeSelf(); }
  // Tests run a frame after a press or a loadScene() before they look at which scene is open.
  void nextFrame() { engine_.runFrame(1.0 / 60); }
};

TEST_F(GalleryScreenTest, OpeningStartsTheNetworkAndLoadsATopBannerThatLeavingDestroys) {
  ASSERT_NE(openGallery(), nullptr);
  const auto& ids = pel::deployment().ads;
  EXPECT_EQ(network_.initializedAppIds(), std::vector<std::string>{ids.networkAppId});
  ASSERT_EQ(network_.banners().size(), 1u);
  // This record is held by the scripted network and not by the scene, so it can still be read
  // after the gallery is gone.
  const auto& banner = *network_.banners()[0];
  EXPECT_EQ(banner.adUnitId, ids.galleryBannerUnitId);
  EXPECT_EQ(banner.size, pel::ads::AdSize::banner());
  EXPECT_EQ(banner.position, pel::ads::AdPosition::Top);
  ASSERT_EQ(banner.requests.size(), 1u);
  EXPECT_EQ(pel::ads::testing::describe(banner.requests[0]), "plain");
  EXPECT_EQ(network_.calls().front(), "initialize " + ids.networkAppId) << "the network starts before the banner";

  engine_.loadScene("S_fingerEdit");
  nextFrame();
  EXPECT_TRUE(banner.destroyed);
  EXPECT_TRUE(banner.released);
}

TEST_F(GalleryScreenTest, LeavingWithoutABannerObjectDoesNotFail) {
  go_Main* gallery = openGallery();
  ASSERT_NE(gallery, nullptr);
  gallery->bannerView.reset();  // as when the banner could not be made
  // Drops what opening logged, so that only errors from leaving are counted.
  log_.clear();
  engine_.loadScene("S_fingerEdit");
  nextFrame();
  EXPECT_EQ(sceneName(), "S_fingerEdit");
  EXPECT_EQ(log_.errorCount(), 0);
}

// One press with a given stored counter. The counter rises by one per choice up to 8 and then
// stays; the choice that finds it at 5 shows the prompt in place of the picture.
struct CounterCase {
  int counterBefore;
  bool opensPicture;
  int counterAfter;
  bool persists;  // the store is written to disk
  friend void PrintTo(const CounterCase& c, std::ostream* os) { *os << "counter " << c.counterBefore; }
};

class PreviewCounterTest : public GalleryScreenTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(PreviewCounterTest, AChoiceOpensThePictureOrShowsTheReviewPrompt) {
  const CounterCase c = GetParam();
  pel::prefs().setInt(go_Main::KEY_PreViewCnt, c.counterBefore);  // memory only: nothing on disk yet
  go_Main* gallery = openGallery();
  ASSERT_NE(gallery, nullptr);
  // Differs from TileB's 100001, so an unchanged value proves that the choice was not passed on.
  util_SaveData::g_selectItemID = 100000;

  tile("TileB")->onBtnPush();
  nextFrame();

  EXPECT_EQ(sceneName(), c.opensPicture ? "S_fingerEdit" : "gallery");
  EXPECT_EQ(util_SaveData::g_selectItemID, c.opensPicture ? 100001 : 100000);
  EXPECT_EQ(pel::prefs().getInt(go_Main::KEY_PreViewCnt), c.counterAfter);
  // The test starts without a preference file and the value set above stays in memory, so the file
  // exists only if the press saved it.
  EXPECT_EQ(persistedPrefsExist(), c.persists);
  if (c.persists) {
    // Reads the file through a separate store; a counter raised only in memory would fail here.
    EXPECT_EQ(persistedPrefs().getInt(go_Main::KEY_PreViewCnt), c.counterAfter);
  }
  if (!c.opensPicture) {
    EXPECT_TRUE(reviewShown());
  }
}

// 4 and 5 lie on either side of the prompt, 7 and 8 on either side of the cap. At 5 the counter
// still moves on to 6 and is saved, so the prompt does not return with the next choice. At 8
// nothing changes and nothing is written.
INSTANTIATE_TEST_SUITE_P(Counter, PreviewCounterTest,
                         ::testing::Values(CounterCase{0, true, 1, true}, CounterCase{4, true, 5, true},
                                           CounterCase{5, false, 6, true}, CounterCase{7, true, 8, true},
                                           CounterCase{8, true, 8, false}),
                         [](const auto& info) { return "At" + std::to_string(info.param.counterBefore); });

TEST_F(GalleryScreenTest, FromAFreshInstallOnlyTheSixthChoiceAsksForAReview) {
  std::vector<bool> opened;
  for (int choice = 1; choice <= 10; ++choice) {
    // The gallery is opened anew for each choice, because a choice normally leaves it; only the
    // stored counter links the rounds. Choices 1 to 5 raise it from 0 to 5, the sixth finds 5 and
    // shows the prompt, the seventh and eighth bring it to 8, and the last two leave it there.
    ASSERT_NE(openGallery(), nullptr);
    tile("TileA")->onBtnPush();
    nextFrame();
    opened.push_back(sceneName() == "S_fingerEdit");
  }
  EXPECT_EQ(opened, (std::vector<bool>{true, true, true, true, true, false, true, true, true, true}));
  EXPECT_EQ(persistedPrefs().getInt(go_Main::KEY_PreViewCnt), 8);
}

TEST_F(GalleryScreenTest, TheReviewPromptAfterCounterFourComesWithTheNextChoice) {
  pel::prefs().setInt(go_Main::KEY_PreViewCnt, 4);
  ASSERT_NE(openGallery(), nullptr);
  tile("TileA")->onBtnPush();
  nextFrame();
  ASSERT_EQ(sceneName(), "S_fingerEdit");
  // The first choice raised the counter to 5, so this second visit starts at the value that brings
  // up the prompt.
  ASSERT_NE(openGallery(), nullptr);
  tile("TileB")->onBtnPush();
  nextFrame();
  EXPECT_EQ(sceneName(), "gallery");
  EXPECT_TRUE(reviewShown());
  // Still the id of TileA from the first choice: the prompt held back TileB's.
  EXPECT_EQ(util_SaveData::g_selectItemID, 100000);
}

struct TileCase {
  int itemID;
  bool passedOn;
  friend void PrintTo(const TileCase& c, std::ostream* os) { *os << "tile " << c.itemID; }
};

class TileLimitTest : public GalleryScreenTest, public ::testing::WithParamInterface<TileCase> {};

// The last id passed on is 109999. 110000 is the first one ignored, and the largest int shows that
// the limit holds up to the end of the range.
TEST_P(TileLimitTest, ATileAboveTheLastIdIgnoresPresses) {
  const TileCase c = GetParam();
  ASSERT_NE(openGallery(100000, c.itemID), nullptr);
  util_SaveData::g_selectItemID = 100000;
  tile("TileB")->onBtnPush();
  nextFrame();
  EXPECT_EQ(sceneName(), c.passedOn ? "S_fingerEdit" : "gallery");
  EXPECT_EQ(util_SaveData::g_selectItemID, c.passedOn ? c.itemID : 100000);
  // The counter was never set in this test, so an ignored press reads back as 0.
  EXPECT_EQ(pel::prefs().getInt(go_Main::KEY_PreViewCnt), c.passedOn ? 1 : 0) << "an ignored press counts nothing";
}

INSTANTIATE_TEST_SUITE_P(Ids, TileLimitTest,
                         ::testing::Values(TileCase{100015, true}, TileCase{109999, true}, TileCase{110000, false},
                                           TileCase{2147483647, false}),
                         [](const auto& info) { return "Id" + std::to_string(info.param.itemID); });

TEST_F(GalleryScreenTest, ATileWithoutAGalleryIsAnErrorLineAndOpensNothing) {
  ASSERT_NE(openGallery(), nullptr);
  // Cleared after opening, since loading the layout is what fills this reference.
  tile("TileA")->m_go_Main = nullptr;
  tile("TileA")->onBtnPush();
  nextFrame();
  EXPECT_EQ(sceneName(), "gallery");
  // The error has to name the field, so that the log shows which reference is unset.
  EXPECT_TRUE(log_.hasError(pel::gallery_log::kFieldNotSet, "m_go_Main"));
}

TEST_F(GalleryScreenTest, TheReviewButtonOpensTheGallerysReviewLink) {
  go_Main* gallery = openGallery();
  ASSERT_NE(gallery, nullptr);
  gallery->onReview();
  // Comparing the whole list also proves that the link was opened exactly once. The recorder
  // stands in for the system's link opener, so no browser starts.
  EXPECT_EQ(links_.urls, std::vector<std::string>{pel::deployment().storeLinks.galleryReview});
  // The app's own store link is kept in a separate field and is not the one that the button opens.
  EXPECT_EQ(gallery->appUrl, pel::deployment().storeLinks.thisAppAndroid);
}

}  // namespace
}  // namespace gallery_test
