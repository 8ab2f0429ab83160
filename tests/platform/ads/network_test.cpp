// The test-ad service's ad network: loads, banners, interstitials and
// rewarded ads with their events.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <memory>

#include "ad_test_support.h"
#include "platform/ads/ads_log.h"
#include "platform/log/log.h"

namespace pel::ads::test {
namespace {

// Writes the events of one ad as lines: "loaded", "failedToLoad NoFill",
// "opening", "failedToShow NotReady", "earned", "closed", "leaving".
template <class Ad>
std::shared_ptr<std::vector<std::string>> listen(Ad& ad) {
  // The handlers share ownership of the list, so it stays readable after the ad is gone and can
  // still be written after the caller drops it. The ad itself is not captured, which keeps the
  // handlers from holding it alive.
  auto heard = std::make_shared<std::vector<std::string>>();
  ad.loaded.subscribe([heard](Ad&, const AdEventArgs&) { heard->push_back("loaded"); });
  ad.failedToLoad.subscribe([heard](Ad&, const AdErrorEventArgs& e) {
    EXPECT_FALSE(e.message.empty());
    heard->push_back(std::string("failedToLoad ") + errorName(e.code));
  });
  ad.opening.subscribe([heard](Ad&, const AdEventArgs&) { heard->push_back("opening"); });
  ad.closed.subscribe([heard](Ad&, const AdEventArgs&) { heard->push_back("closed"); });
  // The two kinds of ad have different events. The branch not taken is never instantiated, so it
  // may name members that the other type lacks.
  if constexpr (std::is_same_v<Ad, RewardedAd>) {
    ad.failedToShow.subscribe([heard](Ad&, const AdErrorEventArgs& e) {
      heard->push_back(std::string("failedToShow ") + errorName(e.code));
    });
    ad.userEarnedReward.subscribe([heard](Ad&, const Reward&) { heard->push_back("earned"); });
  } else {
    ad.leavingApplication.subscribe([heard](Ad&, const AdEventArgs&) { heard->push_back("leaving"); });
  }
  return heard;
}

using Lines = std::vector<std::string>;

// One load and the line it should report. A null configure keeps the default settings, and a null
// appId means that initialize is not called at all.
struct LoadCase {
  const char* name;
  std::function<void(TestAdSettings&)> configure;
  const char* appId;
  const char* adUnitId;
  const char* expected;
  // Makes the test framework print the case's name in place of its raw bytes.
  friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class NetworkLoad : public ::testing::TestWithParam<LoadCase> {};

// The fixture steps 0.1 s a frame, so run(0.2) is two frames, still short of the 0.3 s latency,
// and run(0.1) is the third that reaches it. Failures are held to the same delay as a fill, even
// those known from the start such as an empty ad unit.
TEST_P(NetworkLoad, ReportsTheSettingsOutcomeAfterTheLatency) {
  const LoadCase& c = GetParam();
  TestAdSettings settings;
  settings.latencySeconds = 0.3f;
  if (c.configure) c.configure(settings);
  AdServiceFixture f(settings);
  if (c.appId) adNetwork().initialize(c.appId);
  auto ad = adNetwork().createInterstitial(c.adUnitId);
  auto heard = listen(*ad);
  ad->loadAd(AdRequestBuilder().tagForChildDirectedTreatment(true).build());
  f.run(0.2);
  EXPECT_TRUE(heard->empty());
  f.run(0.1);
  EXPECT_EQ(*heard, Lines{c.expected});
  EXPECT_EQ(ad->isLoaded(), std::string(c.expected) == "loaded");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, NetworkLoad,
    ::testing::Values(LoadCase{"Fill", nullptr, "app", "unit", "loaded"},
                      LoadCase{"NotStarted", nullptr, nullptr, "unit", "failedToLoad NotInitialized"},
                      LoadCase{"StartFails", [](TestAdSettings& s) { s.initFails = true; }, "app", "unit",
                               "failedToLoad NotInitialized"},
                      LoadCase{"EmptyAdUnit", nullptr, "app", "", "failedToLoad InvalidRequest"},
                      LoadCase{"LoadError", [](TestAdSettings& s) { s.loadFails = true; }, "app", "unit",
                               "failedToLoad Internal"},
                      LoadCase{"NoFill", [](TestAdSettings& s) { s.fillRate = 0.0f; }, "app", "unit",
                               "failedToLoad NoFill"}),
    [](const auto& info) { return std::string(info.param.name); });

// Tests with a service on default settings. The member f installs the service when it is
// constructed, before SetUp runs, so initialize already reaches it.
class NetworkScreen : public ::testing::Test {
 protected:
  void SetUp() override { adNetwork().initialize("app"); }
  template <class Ad>
  void loadAndShow(Ad& ad) {
    ad.loadAd(AdRequestBuilder().build());
    // Five frames, which have to cover the default latency. No frame runs after show, so a test
    // can look at the state before the frame loop reports anything.
    f.run(0.5);
    ad.show();
  }
  AdServiceFixture f;
};

TEST_F(NetworkScreen, AnInterstitialOpensIsClickedAndClosesByItsButton) {
  auto ad = adNetwork().createInterstitial("unit");
  auto heard = listen(*ad);
  loadAndShow(*ad);
  EXPECT_FALSE(ad->isLoaded()) << "a show consumes the ad";
  EXPECT_EQ(*heard, Lines{"loaded"}) << "opening comes from the frame loop";
  f.engine.runFrame(0.1);
  // A tap outside the close button counts as a click on the ad and is heard as leaving, yet the ad
  // stays open until the close button is tapped.
  f.tap(f.middle());
  f.tap(f.closeButton());
  EXPECT_EQ(*heard, (Lines{"loaded", "opening", "leaving", "closed"}));
  EXPECT_EQ(f.shown(), nullptr);
}

TEST_F(NetworkScreen, ARewardedAdEarnsOnceWhenItsCountdownRunsOut) {
  auto ad = adNetwork().createRewardedAd("unit");
  auto heard = listen(*ad);
  loadAndShow(*ad);
  // Stops half a second before the countdown ends, where no reward may be heard yet. The next 2 s
  // pass the end by about 1.5 s, which would also reveal a second reward.
  f.run(f.service.settings().rewardedSeconds - 0.5);
  EXPECT_EQ(*heard, (Lines{"loaded", "opening"}));
  f.run(2.0);
  f.tap(f.closeButton());
  EXPECT_EQ(*heard, (Lines{"loaded", "opening", "earned", "closed"}));
}

TEST_F(NetworkScreen, ARewardedAdSkippedEarnsNothing) {
  auto ad = adNetwork().createRewardedAd("unit");
  auto heard = listen(*ad);
  loadAndShow(*ad);
  f.run(1.0);
  f.tap(f.closeButton());
  // The long run after closing would reveal a countdown that went on without the ad.
  f.run(10.0);
  EXPECT_EQ(*heard, (Lines{"loaded", "opening", "closed"}));
}

// One way for a rewarded show to fail: load says whether the ad is loaded first, otherAdShown
// whether an interstitial already holds the screen, and a rate of 1 makes the show itself fail.
struct ShowFailureCase {
  const char* name;
  bool load;
  bool otherAdShown;
  float showFailureRate;
  const char* expected;
  friend void PrintTo(const ShowFailureCase& c, std::ostream* os) { *os << c.name; }
};

class RewardedShowFailure : public NetworkScreen, public ::testing::WithParamInterface<ShowFailureCase> {};

TEST_P(RewardedShowFailure, IsReportedFromTheFrameLoop) {
  const ShowFailureCase& c = GetParam();
  // Starts from the service's current settings so that the failure rate is the one value changed.
  TestAdSettings settings = f.service.settings();
  settings.showFailureRate = c.showFailureRate;
  f.service.setSettings(settings);
  if (c.otherAdShown) {
    // This pointer goes out of scope while its ad is showing. The case expects AlreadyShowing, so
    // the shown ad must not depend on the app keeping a reference.
    auto other = adNetwork().createInterstitial("other");
    other->loadAd(AdRequestBuilder().build());
    f.run(0.5);
    other->show();
  }
  auto ad = adNetwork().createRewardedAd("unit");
  auto heard = listen(*ad);
  if (c.load) {
    ad->loadAd(AdRequestBuilder().build());
    f.run(0.5);
  }
  // Drops the load's own line, leaving the show's result as the single entry to compare.
  heard->clear();
  ad->show();
  EXPECT_TRUE(heard->empty());
  f.engine.runFrame(0.1);
  EXPECT_EQ(*heard, Lines{c.expected});
}

INSTANTIATE_TEST_SUITE_P(Failures, RewardedShowFailure,
                         ::testing::Values(ShowFailureCase{"NotLoaded", false, false, 0.0f, "failedToShow NotReady"},
                                           ShowFailureCase{"AnotherAdShown", true, true, 0.0f,
                                                           "failedToShow AlreadyShowing"},
                                           ShowFailureCase{"ShowError", true, false, 1.0f, "failedToShow Internal"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Interstitials have no failedToShow event to listen to, so the refusal is looked for in the log,
// which has to be captured before show is called.
TEST_F(NetworkScreen, AnInterstitialThatCannotShowIsAnErrorLine) {
  auto ad = adNetwork().createInterstitial("unit");
  LogCapture log;
  ad->show();
  f.run(0.5);
  EXPECT_EQ(log.errorCount(pel::ads_log::kTestInterstitialRefused, "unit: NotReady"), 1);
  EXPECT_EQ(f.shown(), nullptr);
}

TEST_F(NetworkScreen, AnAdReplacedByTheAppStillReportsItsLoad) {
  auto first = adNetwork().createInterstitial("unit");
  auto heard = listen(*first);
  first->loadAd(AdRequestBuilder().build());
  // The weak pointer watches the ad without keeping it alive. After the next line the test holds
  // no strong reference, so the service has to keep the ad until its load is reported and then let
  // go.
  std::weak_ptr<InterstitialAd> watch = first;
  first = adNetwork().createInterstitial("unit");
  f.run(0.5);
  EXPECT_EQ(*heard, Lines{"loaded"});
  EXPECT_TRUE(watch.expired()) << "released once nothing is pending";
}

TEST_F(NetworkScreen, ABannerShowsAtTheTopOnceFilledUntilDestroyed) {
  auto banner = adNetwork().createBanner("banner", AdSize::banner(), AdPosition::Top);
  banner->loadAd(AdRequestBuilder().build());
  EXPECT_TRUE(f.service.stage().banners().empty());
  f.run(0.5);
  ASSERT_EQ(f.service.stage().banners().size(), 1u);
  // A reference into the stage's list, so it must not be used after destroy empties that list.
  const ShownBanner& shown = f.service.stage().banners()[0];
  EXPECT_EQ(shown.adUnitId, "banner");
  const PixelRect r = bannerRect(shown.size, shown.position, AdServiceFixture::kWidth, AdServiceFixture::kHeight);
  // y grows upwards, so a banner at the top ends at the screen's full height, 800.
  EXPECT_FLOAT_EQ(r.y + r.height, static_cast<float>(AdServiceFixture::kHeight));
  EXPECT_FLOAT_EQ(r.width / r.height, 320.0f / 50.0f);
  EXPECT_LE(r.width, static_cast<float>(AdServiceFixture::kWidth));
  banner->destroy();
  EXPECT_TRUE(f.service.stage().banners().empty());
}

TEST(BannerRect, KeepsAPhoneBannersShareOfTheScreenAtEveryShape) {
  struct Case {
    int w, h;
    float width, height;
  };
  // The expected sizes all fit one scale for the 320 x 50 banner: height / 640, at least 1, then
  // at most width / 320. For 768 x 1024 that is 1.6, giving 512 x 80; for 320 x 400 it is 0.625,
  // raised to 1; for 300 x 600 it is raised to 1 and then cut to 0.9375, giving 300 x 46.875.
  for (const Case& c : {Case{540, 960, 480, 75},     // a phone, 1.5 pixels per unit
                        Case{1080, 1920, 960, 150},  // the same phone at 3
                        Case{768, 1024, 512, 80},    // a tablet: by its height
                        Case{1080, 1080, 540, 84.375f},
                        Case{1280, 720, 360, 56.25f},  // landscape: by its height, not its width
                        Case{320, 400, 320, 50},       // never below one pixel per unit
                        Case{300, 600, 300, 46.875f}}) {  // never wider than the screen
    const PixelRect r = bannerRect(AdSize::banner(), AdPosition::Top, c.w, c.h);
    EXPECT_FLOAT_EQ(r.width, c.width) << c.w << " x " << c.h;
    EXPECT_FLOAT_EQ(r.height, c.height) << c.w << " x " << c.h;
    EXPECT_FLOAT_EQ(r.x, (c.w - c.width) / 2.0f);
    EXPECT_FLOAT_EQ(r.y, c.h - c.height);
  }
}

// Unlike an interstitial, which still reports its load after being dropped, a banner released
// before its fill must not reach the stage, as nobody would be left to destroy it.
TEST_F(NetworkScreen, ABannerDroppedWhileLoadingNeverShows) {
  auto banner = adNetwork().createBanner("banner", AdSize::banner(), AdPosition::Top);
  banner->loadAd(AdRequestBuilder().build());
  banner.reset();
  f.run(0.5);
  EXPECT_TRUE(f.service.stage().banners().empty());
}

// Manages the fixture by hand, since the service has to be destroyed in the inner scope while the
// ad lives on. The load and the show each write one line, hence two.
TEST(TestAdNetwork, AnAdThatOutlivesTheServiceOnlyWritesAnErrorLine) {
  std::shared_ptr<RewardedAd> ad;
  {
    AdServiceFixture f;
    adNetwork().initialize("app");
    ad = adNetwork().createRewardedAd("unit");
  }
  LogCapture log;
  ad->loadAd(AdRequestBuilder().build());
  ad->show();
  EXPECT_EQ(log.errorCount(pel::ads_log::kTestServiceGone), 2);
}

}  // namespace
}  // namespace pel::ads::test
