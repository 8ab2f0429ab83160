// The scratch screen's flow: interstitials, banner, the pattern picker, the
// way back to the gallery and the screenshot share.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "deployment/deployment.h"
#include "engine/erase_progress.h"
#include "platform/ads/installed.h"
#include "platform/ads/local/ad_stage.h"
#include "platform/ads/local/test_ad_service.h"
#include "platform/render/png.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/random.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "scratch_fixture.h"
#include "share/screenshot_share.h"
#include "state/wall_clock.h"
#include "platform/ui/text.h"
#include "support/file_size_limit.h"
#include "support/ui_input.h"

namespace scratch_test {
namespace {

using pel::ads::testing::describe;

class FlowTest : public ScratchScreenTest {
 protected:
  std::shared_ptr<pel::Texture> background() {
    auto sprite = object("Background")->getComponent<pel::SpriteRenderer>()->sprite();
    return sprite ? sprite->texture() : nullptr;
  }
  std::shared_ptr<pel::Texture> patternButton() {
    auto sprite = object(kRows + "PatternButton/Swatch")->getComponent<pel::Image>()->sprite;
    return sprite ? sprite->texture() : nullptr;
  }
  static pel::Preferences persistedPrefs() {
    pel::Preferences stored(pel::paths::dataFolder() + "/preferences.json");
    stored.load();
    return stored;
  }
};

TEST_F(FlowTest, OnlyTheFirstOpeningOfARunRequestsNoInterstitial) {
  open();
  EXPECT_EQ(util_SaveData::g_isFirstAcc, 1);
  EXPECT_EQ(persistedPrefs().getInt("strKeyFirstAcc", 0), 1);
  EXPECT_EQ(networkInterstitials(), 0);
  EXPECT_EQ(videoLoads(), 0);
  EXPECT_EQ(network_.initializedAppIds(), std::vector<std::string>{pel::deployment().ads.networkAppId});
  ASSERT_EQ(network_.banners().size(), 1u);
  const auto& banner = *network_.banners()[0];
  EXPECT_EQ(banner.adUnitId, pel::deployment().ads.scratchBannerUnitId);
  EXPECT_EQ(banner.size, pel::ads::AdSize::banner());
  EXPECT_EQ(banner.position, pel::ads::AdPosition::Top);
  ASSERT_EQ(banner.requests.size(), 1u);
  EXPECT_EQ(describe(banner.requests[0]), "plain");

  // Every later opening draws once: 900 takes the ad network, 899 the video service.
  struct Case {
    int draw;
    int network;
    int video;
  };
  for (const Case& c : {Case{900, 1, 0}, Case{899, 0, 1}, Case{999, 1, 0}, Case{1, 0, 1}}) {
    SCOPED_TRACE(c.draw);
    const int networkBefore = networkInterstitials(), videoBefore = videoLoads();
    pel::random::script({c.draw});
    tap(kRows + "RestartButton");
    frame();
    EXPECT_EQ(networkInterstitials() - networkBefore, c.network);
    EXPECT_EQ(videoLoads() - videoBefore, c.video);
    if (c.network && networkInterstitials() > networkBefore) {
      EXPECT_EQ(describe(network_.interstitials().back()->requests().at(0)), "childDirected=true");
    }
  }
  // Each reload destroyed its screen's banner and made a new one.
  ASSERT_EQ(network_.banners().size(), 5u);
  for (std::size_t i = 0; i + 1 < network_.banners().size(); ++i) EXPECT_TRUE(network_.banners()[i]->destroyed);
  EXPECT_FALSE(network_.banners().back()->destroyed);
}

TEST_F(FlowTest, TheUnscriptedDrawSendsAboutOneInterstitialInTenToTheAdNetwork) {
  // The draws themselves: 100 of the whole numbers 1 to 999 are 900 or more.
  open();
  pel::random::seed(28);
  constexpr int kStarts = 1000;
  const int networkBefore = networkInterstitials(), videoBefore = videoLoads();
  for (int i = 0; i < kStarts; ++i) flow()->onStartAd();
  const int toNetwork = networkInterstitials() - networkBefore;
  EXPECT_EQ(toNetwork + videoLoads() - videoBefore, kStarts);
  EXPECT_NEAR(toNetwork, kStarts * 100.0 / 999.0, kStarts * 0.03);
}

TEST_F(FlowTest, TheBackKeyClosesAnInterstitialAndLeavesTheScreenAsItWas) {
  // The shipped test-ad service, so the interstitial really takes the screen.
  pel::ads::TestAdSettings settings;
  settings.latencySeconds = 0.0f;
  pel::ads::TestAdService service(settings);
  service.install();
  service.attach(*engine_);
  pel::ads::videoAds().initialize("game", false, nullptr);
  open();
  strokeAcross(0.5f);
  const std::vector<int> scratched = mask();
  ASSERT_FALSE(allZero(scratched));
  const std::uint64_t screen = ui()->id();

  pel::random::script({1});  // the video ad service's interstitial
  flow()->onStartAd();
  frame(3);
  ASSERT_NE(service.stage().shown(), nullptr);
  pressBackKey();
  frame(3);

  EXPECT_EQ(service.stage().shown(), nullptr) << "the back key closes the ad";
  EXPECT_EQ(ui()->id(), screen) << "the screen was not reloaded";
  EXPECT_EQ(mask(), scratched);
  EXPECT_EQ(log_.errorCount(), 0) << "no second ad was asked for";
  strokeAcross(0.25f);
  EXPECT_NE(mask(), scratched) << "the screen has its pointer back";
  service.detach();
}

// A full-screen ad that takes the screen in the middle of a stroke ends the
// stroke where it was, as a lift there would: what the finger does under
// the ad draws nothing, and a finger still held when the ad closes draws
// nothing until it is lifted. The stroke is one step to undo, and the
// percentage is the measure of what the card shows.
TEST_F(FlowTest, AnAdThatOpensMidStrokeEndsTheStrokeWhereItWas) {
  struct Case {
    const char* name;
    bool liftedUnderTheAd;
  };
  for (const Case& c : {Case{"lifted under the ad", true}, Case{"held until the ad is gone", false}}) {
    SCOPED_TRACE(c.name);
    pel::ads::TestAdSettings settings;
    settings.latencySeconds = 0.0f;
    pel::ads::TestAdService service(settings);
    service.install();
    service.attach(*engine_);
    pel::ads::videoAds().initialize("game", false, nullptr);
    util_SaveData::g_isFirstAcc = 0;  // no interstitial at the opening
    open();
    const std::vector<int> clean = mask();
    card()->BrushScale = glm::vec2(3.0f);  // enough of the drawing's lines for a percentage
    auto finger = [&](pel::TouchPhase phase, glm::vec2 at, bool back = false) {
      pel::InputFrame f;
      f.touches.push_back({0, phase, at});
      if (back) f.keysHeld.insert(pel::Key::Escape);
      pel::input().queue(f);
      frame();
    };
    finger(pel::TouchPhase::Began, cardPoint(0.2f, 0.5f));
    for (int i = 1; i <= 4; ++i) finger(pel::TouchPhase::Moved, cardPoint(0.2f + 0.05f * i, 0.5f));
    pel::random::script({1});  // the video ad service's interstitial
    flow()->onStartAd();
    float u = 0.4f;
    for (int i = 0; i < 10 && service.stage().shown() == nullptr; ++i) finger(pel::TouchPhase::Moved, cardPoint(u += 0.02f, 0.5f));
    ASSERT_NE(service.stage().shown(), nullptr);
    const std::vector<int> whenTheAdCame = mask();
    ASSERT_NE(whenTheAdCame, clean);

    // Under the ad the finger goes on, over another part of the card.
    for (int i = 0; i < 5; ++i) finger(pel::TouchPhase::Moved, cardPoint(0.2f + 0.1f * i, 0.8f));
    if (c.liftedUnderTheAd) finger(pel::TouchPhase::Ended, cardPoint(0.6f, 0.8f));
    EXPECT_FALSE(card()->IsScratching()) << "the stroke ended when the ad came";
    // The back key closes the ad.
    finger(c.liftedUnderTheAd ? pel::TouchPhase::Stationary : pel::TouchPhase::Moved, cardPoint(0.6f, 0.2f), true);
    if (c.liftedUnderTheAd) {
      pel::input().queue(pel::InputFrame{});
      frame();
    }
    ASSERT_EQ(service.stage().shown(), nullptr);
    if (!c.liftedUnderTheAd) {
      for (int i = 0; i < 4; ++i) finger(pel::TouchPhase::Moved, cardPoint(0.6f - 0.1f * i, 0.2f));
      finger(pel::TouchPhase::Ended, cardPoint(0.2f, 0.2f));
    }
    frame(2);
    EXPECT_EQ(mask(), whenTheAdCame);
    EXPECT_FALSE(card()->IsScratching());

    auto label = [&] { return object("Canvas/LeftTools/ProgressBadge/Label")->getComponent<pel::Text>()->text; };
    const std::string shownPercent = label();
    EraseProgress* progress = object("Card")->getComponent<EraseProgress>();
    progress->ResetProgress();
    progress->UpdateProgress();
    EXPECT_EQ(shownPercent, label()) << "the percentage is that of the card";
    EXPECT_NE(shownPercent, "0%");

    tap("Canvas/LeftTools/UndoButton");
    EXPECT_EQ(mask(), clean) << "the stroke is one step";
    strokeAcross(0.25f);
    EXPECT_NE(mask(), clean) << "the screen has its pointer back";
    service.detach();
  }
}

TEST_F(FlowTest, AToastConfirmsASaveAndAShareAndGoesByItself) {
  open();
  EXPECT_FALSE(shown("Canvas/Toast"));
  auto toastText = [&] { return object("Canvas/Toast/Label")->getComponent<pel::Text>()->text; };
  struct Step {
    const char* name;
    std::function<void()> act;
    std::string says;
  };
  for (const Step& step : {Step{"save", [&] { tap(kRows + "SaveButton"); tap("Canvas/SavePanel/Window/OKButton"); }, "Saved"},
                           Step{"share", [&] { tap(kRows + "ShareButton"); frame(2); }, "Shared"}}) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_TRUE(shown("Canvas/Toast"));
    EXPECT_EQ(toastText(), step.says);
    frame(60);
    EXPECT_TRUE(shown("Canvas/Toast")) << "still there after a second";
    frame(120);
    EXPECT_FALSE(shown("Canvas/Toast")) << "gone after a few seconds";
  }
  shares_.placed = "/data/outbox/share-1.png";
  EXPECT_EQ(pel::sharedText(shares_), "Shared. A copy is in /data/outbox/share-1.png");
}

// A share and an export say where the picture went: "Shared" when a share
// sheet took it, "Saved to your downloads" when the platform could only
// download it (a browser without a share sheet for files). Either is named
// after the picture and the time where it is kept under a name.
TEST_F(FlowTest, AShareAndAnExportSayWhereThePictureWentAndAreNamedAfterThePictureAndTheTime) {
  const char* oldZone = std::getenv("TZ");
  const std::string savedZone = oldZone ? oldZone : "";
  ::setenv("TZ", "UTC0", 1);
  ::tzset();
  // 2027-01-04 20:58:07 UTC.
  pel::setWallClockSource([] { return pel::WallClockReading{1799096287, 0}; });
  open();
  strokeAcross(0.5f);
  struct Case {
    const char* name;
    std::string button;
    pel::Handover handover;
    std::string says;
    std::string fileName;
  };
  const Case cases[] = {
      {"share", kRows + "ShareButton", pel::Handover::Sheet, "Shared", "pelloria-100000-20270104-205807"},
      {"share downloaded", kRows + "ShareButton", pel::Handover::Download, "Saved to your downloads",
       "pelloria-100000-20270104-205807"},
      {"export", "Canvas/RightTools/ExportButton", pel::Handover::Sheet, "Shared",
       "pelloria-100000-artwork-20270104-205807"},
      {"export downloaded", "Canvas/RightTools/ExportButton", pel::Handover::Download, "Saved to your downloads",
       "pelloria-100000-artwork-20270104-205807"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shares_.handover = c.handover;
    const std::size_t before = shares_.names.size();
    tap(c.button);
    frame(2);
    ASSERT_EQ(shares_.names.size(), before + 1);
    EXPECT_EQ(shares_.names.back(), c.fileName);
    EXPECT_TRUE(shown("Canvas/Toast"));
    EXPECT_EQ(object("Canvas/Toast/Label")->getComponent<pel::Text>()->text, c.says);
    frame(200);
  }
  pel::setWallClockSource(nullptr);
  if (oldZone) ::setenv("TZ", savedZone.c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();
}

TEST_F(FlowTest, AChosenPatternShowsAtOnceAndSurvivesBackAndReopening) {
  open();
  strokeAcross(0.5f);
  const std::vector<int> scratched = mask();
  tap(kRows + "PatternButton");
  ASSERT_TRUE(shown("Canvas/PatternPanel"));

  pel::random::script({899});
  tap("Canvas/PatternPanel/Window/Grid/Tile200004");
  EXPECT_FALSE(shown("Canvas/PatternPanel"));
  EXPECT_EQ(background(), spriteTexture("ptnImg/200004"));
  EXPECT_EQ(patternButton(), spriteTexture("ptnImg/mini/200004"));
  EXPECT_EQ(util_SaveData::chkPtnID(100000), 200004);
  std::string saved;
  ASSERT_TRUE(pel::files::readText(util_SaveData::dataFilePath(), saved));
  EXPECT_NE(saved.find("\"i100000ptnID\":200004"), std::string::npos);
  EXPECT_EQ(videoLoads(), 1);  // the decision after the choice
  EXPECT_EQ(mask(), scratched);

  tap(kRows + "BackButton");
  tap("Canvas/LeavePanel/Window/DiscardButton");  // the strokes are not saved
  frame();
  ASSERT_EQ(sceneName(), "S_Main");
  util_SaveData::setPtnID(100000, 0);  // what the next run would read back
  ASSERT_TRUE(util_SaveData::loadData());
  open();
  EXPECT_EQ(background(), spriteTexture("ptnImg/200004"));
  EXPECT_EQ(patternButton(), spriteTexture("ptnImg/mini/200004"));
}

TEST_F(FlowTest, ChoosingThePatternAlreadyShownStillSavesDecidesAndCloses) {
  open();
  tap(kRows + "PatternButton");
  pel::random::script({900});
  tap("Canvas/PatternPanel/Window/Grid/Tile200000");
  EXPECT_FALSE(shown("Canvas/PatternPanel"));
  EXPECT_TRUE(pel::files::fileExists(util_SaveData::dataFilePath()));
  EXPECT_EQ(networkInterstitials(), 1);
  EXPECT_EQ(background(), spriteTexture("ptnImg/200000"));
}

TEST_F(FlowTest, ClosingThePickerChoosesNothing) {
  for (const char* closer : {"Canvas/PatternPanel/Window/CloseButton", "Canvas/PatternPanel/Backdrop"}) {
    SCOPED_TRACE(closer);
    open();
    tap(kRows + "PatternButton");
    const int videoBefore = videoLoads(), networkBefore = networkInterstitials();
    if (std::string(closer).ends_with("Backdrop")) pel::test::tapAt(*engine_, cardPoint(0.5f, 0.9f));
    else tap(closer);
    EXPECT_FALSE(shown("Canvas/PatternPanel"));
    EXPECT_EQ(util_SaveData::chkPtnID(100000), 200000);
    EXPECT_FALSE(pel::files::fileExists(util_SaveData::dataFilePath()));
    EXPECT_EQ(videoLoads() + networkInterstitials(), videoBefore + networkBefore);
    EXPECT_TRUE(allZero(mask()));  // the tap on the backdrop did not scratch
  }
}

TEST_F(FlowTest, BackWritesTheItemSaveDataEvenUnchangedAndOpensTheGallery) {
  open();
  ASSERT_FALSE(pel::files::fileExists(util_SaveData::dataFilePath()));
  tap(kRows + "BackButton");
  EXPECT_TRUE(pel::files::fileExists(util_SaveData::dataFilePath()));
  EXPECT_TRUE(pel::files::fileExists(util_SaveData::checkFilePath()));
  EXPECT_TRUE(util_SaveData::loadData());
  frame();
  EXPECT_EQ(sceneName(), "S_Main");
  EXPECT_TRUE(network_.banners().back()->destroyed);
}

// The screenshot's pixels, bottom row first, and one of them.
struct Shot {
  std::shared_ptr<pel::ReadableTexture> texture;
  glm::u8vec4 at(glm::vec2 p) const {
    const glm::vec4 c = texture->getPixel(int(p.x), int(p.y)) * 255.0f;
    return glm::u8vec4(glm::round(c));
  }
};
Shot readShot() {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(pel::files::readBytes(pel::ScreenshotPath(), bytes));
  return {pel::png::decodeTexture(bytes)};
}

TEST_F(FlowTest, AShareHandsOverTextAndLinkAndGivesEveryControlItHidBack) {
  open();
  tap(kRows + "ShareButton");  // released in this frame: the controls are hidden before it is drawn
  EXPECT_FALSE(shown(kFooter));
  EXPECT_FALSE(shown("Canvas/LeftTools"));
  EXPECT_FALSE(shown("Canvas/RightTools"));
  frame(2);
  ASSERT_EQ(shares_.shares.size(), 1u);
  EXPECT_EQ(shares_.shares[0].text, "#Quorrix #Pelloria");
  EXPECT_EQ(shares_.shares[0].link, pel::deployment().storeLinks.thisAppAndroid);
  EXPECT_EQ(shares_.shares[0].imagePath, pel::paths::dataFolder() + "/image.png");
  EXPECT_TRUE(shown(kFooter));
  EXPECT_TRUE(shown("Canvas/LeftTools"));
  EXPECT_TRUE(shown("Canvas/RightTools"));
  EXPECT_FALSE(shown("Canvas/BrushPreview")) << "what was hidden before stays hidden";
}

// The shared picture is the card and a narrow even margin of the screen's
// backdrop: no banner band, no empty place of the hidden panel, no control.
// The test capture beside it is the whole screen as it was.
TEST_F(FlowTest, TheSharedPictureIsTheCardWithAnEvenMarginAtEveryShape) {
  struct Size {
    int width, height;
  };
  open();
  strokeAcross(0.5f);
  for (Size size : {Size{540, 960}, Size{1280, 720}, Size{768, 1024}}) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    ASSERT_TRUE(pel::test::glContext().resize(size.width, size.height));
    object("Canvas/Toast")->setActive(false);  // the toast of the share before lies over the card
    frame(2);
    flow()->onTest();
    frame(2);
    const Shot screen = readShot();
    ASSERT_NE(screen.texture, nullptr);
    EXPECT_EQ(screen.texture->width(), size.width);

    const size_t before = shares_.shares.size();
    tap(kRows + "ShareButton");
    frame(2);
    ASSERT_EQ(shares_.shares.size(), before + 1);
    const Shot shared = readShot();
    ASSERT_NE(shared.texture, nullptr);

    // The card's box on the screen, and the margin the picture has around it.
    const glm::vec2 a = cardPoint(0.0f, 0.0f), b = cardPoint(1.0f, 1.0f);
    const float cardW = b.x - a.x, cardH = b.y - a.y;
    const float marginX = (shared.texture->width() - cardW) / 2.0f;
    const float marginY = (shared.texture->height() - cardH) / 2.0f;
    EXPECT_NEAR(marginX, marginY, 1.0f) << "the same margin on every side";
    EXPECT_GE(marginX, 0.015f * std::min(cardW, cardH)) << "a margin that shows";
    EXPECT_LE(marginX, 0.05f * std::min(cardW, cardH)) << "and no more than a margin";

    // Where the picture lies on the screen: clear of the banner's band.
    const glm::vec2 origin(std::round(a.x - marginX), std::round(a.y - marginY));
    const pel::Rect band = [&] {
      auto* r = object("Canvas/BannerArea")->getComponent<pel::RectTransform>();
      return r->screenRect(r->eventCamera());
    }();
    EXPECT_LE(origin.y + shared.texture->height(), band.y + 0.5f);

    // Inside the card the picture is the screen, stroke and all.
    for (int i = 0; i <= 6; ++i)
      for (int j = 0; j <= 6; ++j) {
        const glm::vec2 p = cardPoint(0.05f + 0.9f * i / 6.0f, 0.05f + 0.9f * j / 6.0f);
        EXPECT_EQ(shared.at(p - origin), screen.at(p)) << "card point " << i << ", " << j;
      }
    // Around it, only the backdrop, the same colour as a corner of the picture.
    const glm::u8vec4 backdrop = shared.at({1.0f, 1.0f});
    const float w = float(shared.texture->width()), h = float(shared.texture->height());
    for (const glm::vec2 p : {glm::vec2(marginX / 2, h / 2), glm::vec2(w - marginX / 2, h / 2),
                              glm::vec2(w / 2, marginY / 2), glm::vec2(w / 2, h - marginY / 2),
                              glm::vec2(marginX / 2, h * 0.9f), glm::vec2(w - marginX / 2, h * 0.9f)})
      EXPECT_EQ(shared.at(p), backdrop) << "margin at " << p.x << ", " << p.y;
  }
}

// A screenshot that cannot be written (a full disk) gives the screen back:
// the footer comes back with a message, and the failed press is not kept to
// fire later once there is space again.
TEST_F(FlowTest, AFailedShareShowsTheFooterAgainWithAMessageAndIsDropped) {
  open();
  {
    pel::test::FileSizeLimit full(16);
    tap(kRows + "ShareButton");
    EXPECT_FALSE(shown(kFooter));
    frame(2);
  }
  EXPECT_TRUE(shown(kFooter));
  EXPECT_TRUE(shown("Canvas/MessagePanel"));
  EXPECT_EQ(object("Canvas/MessagePanel/Window/Message")->getComponent<pel::Text>()->text, "Failed to save data");
  EXPECT_TRUE(shares_.shares.empty());

  object("Canvas/MessagePanel")->setActive(false);
  tap(kRows + "ShareButton");
  frame(2);
  EXPECT_EQ(shares_.shares.size(), 1u);  // one press, one share sheet
  EXPECT_TRUE(shown(kFooter));
}

TEST_F(FlowTest, ATestCaptureLeavesImagePngAndOpensNoShareSheet) {
  open();
  pel::files::writeText(pel::ScreenshotPath(), "old");
  flow()->onTest();
  EXPECT_TRUE(shown(kFooter));
  frame(3);
  EXPECT_TRUE(shares_.shares.empty());
  EXPECT_NE(readShot().texture, nullptr);
}

}  // namespace
}  // namespace scratch_test
