// The small panels: review prompt, sibling-app promotion, hint picture,
// the animation relay, and the tile pager.
#include "deployment/deployment.h"
#include "gallery_fixture.h"
#include "platform/ui/register_types.h"
#include "platform/ui/text.h"
#include "screens/gallery/obj_adPanel.h"
#include "screens/gallery/obj_hntImgAnmn.h"
#include "screens/gallery/obj_reviewPanel.h"
#include "screens/gallery/obj_tilePager.h"
#include "screens/gallery/util_anmnCallBack.h"

namespace gallery_test {
namespace {

using nlohmann::json;

// Drives the small gallery panels one at a time, each as the sole component of a tiny layout
// written by the test. openHidden starts the panel's object inactive, so a later shown() that is
// true proves the component switched it on itself. Pressed store buttons are judged by the list of
// opened addresses in links_. The relay tests share this setup and log which stored action ran,
// while the pager test writes a larger layout and reads the visible objects back as one string.
class SmallPanelTest : public GalleryTest {
 protected:
  // The object is inactive, so findFirst gets true to include it in the search. The checks here
  // are EXPECT because ASSERT needs a function returning void; callers must test the returned
  // pointer themselves.
  template <class T>
  T* openHidden(const std::string& type) {
    writeLayout("panel", {{"objects", {{{"name", "Panel"}, {"active", false}, {"components", {{{"type", type}}}}}}}});
    EXPECT_TRUE(engine_.openSceneNow("panel"));
    return engine_.scene()->findFirst<T>(true);
  }
  // Looks the object up by name without a null check, so every layout used with it must contain an
  // object called "Panel".
  bool shown() { return engine_.scene()->find("Panel")->activeSelf(); }
};

TEST_F(SmallPanelTest, TheReviewPromptOpensItsLinkOnOkAndNothingOnCancel) {
  auto* review = openHidden<obj_reviewPanel>("obj_reviewPanel");
  ASSERT_NE(review, nullptr);
  review->showKetteiPanel();
  EXPECT_TRUE(shown());
  review->onCancel();
  EXPECT_FALSE(shown());
  EXPECT_TRUE(links_.urls.empty());

  // Shown a second time, because the cancel above hid the panel. The link list is still empty
  // here, so the final comparison sees only what OK opened.
  review->showKetteiPanel();
  review->onOK();
  EXPECT_FALSE(shown());
  EXPECT_EQ(links_.urls, std::vector<std::string>{pel::deployment().storeLinks.reviewPrompt});
}

// One row per store button: a member function pointer picks the button to press and a data member
// pointer picks the link it must open, so a single test body serves every row.
struct PromotionCase {
  const char* name;
  void (obj_adPanel::*button)();
  std::string pel::StoreLinks::*link;
  friend void PrintTo(const PromotionCase& c, std::ostream* os) { *os << c.name; }
};

class PromotionTest : public SmallPanelTest, public ::testing::WithParamInterface<PromotionCase> {};

TEST_P(PromotionTest, AStoreButtonOpensItsSiblingAppAndHidesThePanel) {
  const PromotionCase c = GetParam();
  auto* panel = openHidden<obj_adPanel>("obj_adPanel");
  ASSERT_NE(panel, nullptr);
  panel->openPanl();
  ASSERT_TRUE(shown());
  (panel->*c.button)();
  EXPECT_FALSE(shown());
  EXPECT_EQ(links_.urls, std::vector<std::string>{pel::deployment().storeLinks.*c.link});
}

INSTANTIATE_TEST_SUITE_P(Buttons, PromotionTest,
                         ::testing::Values(PromotionCase{"First", &obj_adPanel::onAppLing1, &pel::StoreLinks::siblingAndroid},
                                           PromotionCase{"Second", &obj_adPanel::onAppLing2,
                                                         &pel::StoreLinks::sibling2Android}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmallPanelTest, ThePromotionsSecondAppIsNotTheStartScreensOwnPage) {
  auto* panel = openHidden<obj_adPanel>("obj_adPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->APP_URL_ANDROID2, pel::deployment().storeLinks.thisAppAndroid);
  panel->openPanl();
  panel->hidePanl();
  EXPECT_FALSE(shown());
  EXPECT_TRUE(links_.urls.empty());
}

TEST_F(SmallPanelTest, ATapOnTheHintHidesIt) {
  // No "active" key here, unlike openHidden: the panel has to start visible for the tap to have
  // something to hide.
  writeLayout("hint", {{"objects", {{{"name", "Panel"}, {"components", {{{"type", "obj_hntImgAnmn"}}}}}}}});
  ASSERT_TRUE(engine_.openSceneNow("hint"));
  engine_.scene()->findFirst<obj_hntImgAnmn>()->onBtnPush();
  EXPECT_FALSE(shown());
}

class AnimationRelayTest : public SmallPanelTest {
 protected:
  // A constructor cannot use ASSERT, so a failed lookup leaves relay_ null and each test checks it
  // first.
  AnimationRelayTest() { relay_ = openHidden<util_anmnCallBack>("util_anmnCallBack"); }
  // The label is captured by value because the action runs long after the argument is gone.
  std::function<void()> note(const std::string& what) {
    return [this, what] { calls_.push_back(what); };
  }
  util_anmnCallBack* relay_ = nullptr;
  std::vector<std::string> calls_;
};

TEST_F(AnimationRelayTest, EveryEventCallsTheStoredActionAgainAndTheRelayStaysShown) {
  ASSERT_NE(relay_, nullptr);
  relay_->anmnEvent();
  relay_->anmnEvent2();
  EXPECT_TRUE(calls_.empty()) << "no action stored yet";

  relay_->startAnmn(note("a"));
  EXPECT_TRUE(shown());
  relay_->anmnEvent();
  relay_->anmnEvent();
  relay_->anmnEvent2();
  // Two first events give two entries; anmnEvent2 adds nothing, since startAnmn stored no second
  // action.
  EXPECT_EQ(calls_, (std::vector<std::string>{"a", "a"}));
  EXPECT_TRUE(shown());
}

TEST_F(AnimationRelayTest, StartAnmnKeepsTheSecondActionOfAnEarlierStartAnmn2) {
  ASSERT_NE(relay_, nullptr);
  relay_->startAnmn2(note("first"), note("second"));
  relay_->anmnEvent();
  relay_->anmnEvent2();
  relay_->startAnmn(note("replacement"));
  relay_->anmnEvent();
  relay_->anmnEvent2();
  // startAnmn replaces only the first slot, so the last pair of events logs "replacement" and then
  // the old "second".
  EXPECT_EQ(calls_, (std::vector<std::string>{"first", "second", "replacement", "second"}));
}

TEST_F(AnimationRelayTest, AnActionMayStoreTheNextOne) {
  ASSERT_NE(relay_, nullptr);
  // The action overwrites the slot it is being called from. The first event must run "old" to its
  // end, and only the next event may run "new".
  relay_->startAnmn([this] {
    calls_.push_back("old");
    relay_->startAnmn(note("new"));
  });
  relay_->anmnEvent();
  relay_->anmnEvent();
  EXPECT_EQ(calls_, (std::vector<std::string>{"old", "new"}));
}

TEST_F(SmallPanelTest, ThePagerShowsOnePageAndHidesTheArrowAtEachEnd) {
  pel::registerUiTypes();
  auto page = [](const std::string& name) { return json{{"name", name}}; };
  writeLayout("pages",
              {{"objects",
                {{{"name", "Pager"},
                  {"components",
                   {{{"type", "obj_tilePager"},
                     {"fields",
                      {{"m_pages", {"/P1", "/P2", "/P3"}},
                       {"m_prevBtn", "/Prev"},
                       {"m_nextBtn", "/Next"},
                       {"m_pageText", "/Label"}}}}}}},
                 page("P1"), page("P2"), page("P3"), page("Prev"), page("Next"),
                 {{"name", "Label"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}}}});
  ASSERT_TRUE(engine_.openSceneNow("pages"));
  auto* pager = engine_.scene()->findFirst<obj_tilePager>();
  // Lists the active objects in a fixed order, followed by the label, so one comparison covers
  // pages, arrows and text together.
  auto shownNames = [&] {
    std::string names;
    for (const char* n : {"P1", "P2", "P3", "Prev", "Next"})
      if (engine_.scene()->find(n)->activeSelf()) names += std::string(names.empty() ? "" : " ") + n;
    return names + " | " + engine_.scene()->find("Label")->getComponent<pel::Text>()->text;
  };
  EXPECT_EQ(shownNames(), "P1 Next | 1 / 3");
  pager->onPrevPage();
  EXPECT_EQ(shownNames(), "P1 Next | 1 / 3");
  pager->onNextPage();
  EXPECT_EQ(shownNames(), "P2 Prev Next | 2 / 3");
  // From page 2 the first call reaches page 3 and the second must change nothing: no wrap to page
  // 1.
  pager->onNextPage();
  pager->onNextPage();
  EXPECT_EQ(shownNames(), "P3 Prev | 3 / 3");
}

}  // namespace
}  // namespace gallery_test
