// obj_Ad: initialisation at screen opening, the choice of platform, the
// fallback to the video placement, the reward and the indicator.
#include "ads/obj_Ad.h"

#include "ads/ad_controller_log.h"
#include "ads_fixture.h"
#include "deployment/deployment.h"
#include "platform/log/log.h"

namespace ads_test {
namespace {

using pel::LogCapture;
using pel::ads::AdErrorCode;
using pel::ads::AdErrorEventArgs;
using pel::ads::AdEventArgs;
using pel::ads::Reward;
using pel::ads::ShowCompletion;
using pel::ads::VideoInitError;
using pel::ads::VideoLoadError;
using pel::ads::VideoShowError;
using pel::ads::testing::ScriptedRewarded;

using ObjAd = AdsTest;

// m_isInit is static and outlives a screen, so opening the screen again within one test stands for
// a later screen of the same run. SetUp clears it, which is why the first opening here initialises
// whatever ran before. Each openScreen() also points ad at the new screen's controller.
TEST_F(ObjAd, OpeningInitialisesUntilOneInitialisationHasCompleted) {
  LogCapture log;
  openScreen();
  ASSERT_EQ(video.calls().size(), 1u);
  EXPECT_EQ(video.calls()[0].kind, VideoCall::Kind::Initialize);
  EXPECT_EQ(video.calls()[0].id, pel::deployment().ads.videoGameId);
  EXPECT_FALSE(video.calls()[0].testMode);
  EXPECT_EQ(video.initListener(), ad);

  video.initListener()->onInitializationFailed(VideoInitError::Internal, "no network");
  EXPECT_EQ(log.errorCount(pel::ad_controller_log::kVideoServiceFailed, "Internal - no network"), 1);
  EXPECT_FALSE(obj_Ad::m_isInit);
  EXPECT_EQ(callsOf(VideoCall::Kind::Load), 0);

  openScreen();
  EXPECT_EQ(callsOf(VideoCall::Kind::Initialize), 2) << "a failed initialisation is tried again";
  video.initListener()->onInitializationComplete();
  EXPECT_EQ(log.infoCount(pel::ad_controller_log::kVideoServiceReady), 1);
  EXPECT_TRUE(obj_Ad::m_isInit);
  EXPECT_EQ(callsOf(VideoCall::Kind::Load, "Rewarded_Android"), 1);
  EXPECT_EQ(log.infoCount("Loading Ad: Rewarded_Android"), 1);

  // With m_isInit already true no completion report follows, so the opening itself has to ask for
  // the load. The load listener must then be the new controller, not the one of the screen just
  // replaced.
  openScreen();
  EXPECT_EQ(callsOf(VideoCall::Kind::Initialize), 2) << "initialised once per run";
  EXPECT_EQ(callsOf(VideoCall::Kind::Load, "Rewarded_Android"), 2);
  EXPECT_EQ(video.loadListener(), ad);
  EXPECT_EQ(log.infoCount("Loading Ad: Rewarded_Android"), 2);
}

// network is the expected route: true for the ad network, false for the video placement. PrintTo
// makes a failing case show its draw instead of raw bytes.
struct DrawCase {
  int draw;
  bool network;
  friend void PrintTo(const DrawCase& c, std::ostream* os) { *os << "r = " << c.draw; }
};

class ObjAdDraw : public AdsTest, public ::testing::WithParamInterface<DrawCase> {};

// The routes must exclude each other. Each branch therefore also checks that the other service got
// no request, so a start that asked both would fail on either side.
TEST_P(ObjAdDraw, NineHundredOrMoreTakesTheAdNetwork) {
  openWithLoadedPlacement();
  startAd(GetParam().draw);
  EXPECT_TRUE(indicator->activeSelf());
  if (GetParam().network) {
    ASSERT_EQ(network.rewardedAds().size(), 1u);
    EXPECT_EQ(network.calls(), (std::vector<std::string>{"createRewardedAd " + pel::deployment().ads.rewardedUnitId,
                                                         "loadAd " + pel::deployment().ads.rewardedUnitId + " plain"}));
    EXPECT_EQ(ad->rewardedAd, network.rewardedAds()[0]);
    EXPECT_EQ(callsOf(VideoCall::Kind::Show), 0);
  } else {
    EXPECT_TRUE(network.calls().empty());
    EXPECT_EQ(callsOf(VideoCall::Kind::Show, "Rewarded_Android"), 1);
    EXPECT_EQ(video.showListener(), ad);
  }
}

// 899 and 900 sit on the two sides of the threshold; 1 and 999 are the ends of the drawn range.
INSTANTIATE_TEST_SUITE_P(Draws, ObjAdDraw,
                         ::testing::Values(DrawCase{1, false}, DrawCase{899, false}, DrawCase{900, true},
                                           DrawCase{999, true}));

TEST_F(ObjAd, TheUnscriptedDrawSendsAboutOneStartInTenToTheAdNetwork) {
  // The draws themselves: 100 of the whole numbers 1 to 999 are 900 or more.
  openWithLoadedPlacement();
  // The fixed seed makes the run repeatable. The loop calls ad->startAd directly because the
  // fixture's startAd would script the draw.
  pel::random::seed(28);
  constexpr int kStarts = 2000;
  // No show is completed in between, so the placement stays loaded and each low draw ends in a
  // Show call. That is what lets the two counts add up to kStarts.
  for (int i = 0; i < kStarts; ++i) ad->startAd([](int) {});
  const int toNetwork = static_cast<int>(network.rewardedAds().size());
  EXPECT_EQ(toNetwork + callsOf(VideoCall::Kind::Show, "Rewarded_Android"), kStarts);
  // The expected count is 2000 * 100 / 999, about 200.2, and the tolerance is 60, so 141 to 260
  // network starts pass.
  EXPECT_NEAR(toNetwork, kStarts * 100.0 / 999.0, kStarts * 0.03);
}

// The action handed to startAd must survive the change of service: it is given for a network ad,
// but the video's completion is what runs it.
TEST_F(ObjAd, AFailedNetworkLoadFallsBackToTheVideoPlacementAndRewardsOnce) {
  openWithLoadedPlacement();
  startAd(900);
  ScriptedRewarded& rewardedAd = *network.rewardedAds()[0];
  LogCapture log;
  rewardedAd.failedToLoad.raise(rewardedAd, AdErrorEventArgs{AdErrorCode::NoFill, "no fill"});
  EXPECT_EQ(log.errorCount("HandleRewardedAdFailedToLoad event received with message: no fill"), 1);
  ASSERT_EQ(callsOf(VideoCall::Kind::Show, "Rewarded_Android"), 1);

  video.showListener()->onShowCompleted("Rewarded_Android", ShowCompletion::Completed);
  EXPECT_EQ(rewarded, std::vector<int>{0});
  EXPECT_EQ(log.infoCount(pel::ad_controller_log::kRewardedCompleted), 1);
  EXPECT_FALSE(ad->isAdLoaded);
  EXPECT_FALSE(indicator->activeSelf());
  // The opening already asked for one load, so 2 means that the completion asked for exactly one
  // more.
  EXPECT_EQ(callsOf(VideoCall::Kind::Load, "Rewarded_Android"), 2) << "the next ad is loaded at once";
  EXPECT_EQ(log.infoCount("Loading Ad:"), 0) << "that load writes no line";

  // No onAdLoaded has come for the second load, so isAdLoaded is still false and this is a
  // duplicate report. Paying again would leave {0, 0} in the list.
  video.showListener()->onShowCompleted("Rewarded_Android", ShowCompletion::Completed);
  EXPECT_EQ(rewarded, std::vector<int>{0}) << "a consumed placement rewards no more";
}

// placement and state are what the service reports, rewards is the expected outcome. name becomes
// the test's suffix, so it must be unique and hold only characters allowed in a test name.
struct CompletionCase {
  const char* name;
  const char* placement;
  ShowCompletion state;
  bool rewards;
  friend void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.name; }
};

class ObjAdCompletion : public AdsTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(ObjAdCompletion, RewardsOnlyAWatchedShowOfItsPlacementAndAlwaysHidesTheIndicator) {
  const CompletionCase& c = GetParam();
  openWithLoadedPlacement();
  startAd(1);
  video.showListener()->onShowCompleted(c.placement, c.state);
  EXPECT_EQ(rewarded, c.rewards ? std::vector<int>{0} : std::vector<int>{});
  // Only a rewarded show uses up the placement. After a skip or a foreign report it stays loaded,
  // and the load count stays at the 1 from the opening.
  EXPECT_EQ(ad->isAdLoaded, !c.rewards);
  EXPECT_FALSE(indicator->activeSelf());
  EXPECT_EQ(callsOf(VideoCall::Kind::Load), c.rewards ? 2 : 1);
}

// Each unrewarded case differs from Watched in a single value, so a failure tells which of the two
// conditions was lost.
INSTANTIATE_TEST_SUITE_P(
    Completions, ObjAdCompletion,
    ::testing::Values(CompletionCase{"Watched", "Rewarded_Android", ShowCompletion::Completed, true},
                      CompletionCase{"Skipped", "Rewarded_Android", ShowCompletion::Skipped, false},
                      CompletionCase{"AnotherPlacement", "Interstitial_Android", ShowCompletion::Completed, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjAd, ALoadReportForAnotherPlacementLeavesIsAdLoadedAsItWas) {
  openScreen();
  video.initListener()->onInitializationComplete();
  LogCapture log;
  video.loadListener()->onAdLoaded("Interstitial_Android");
  EXPECT_EQ(log.infoCount("Ad Loaded: Interstitial_Android"), 1);
  EXPECT_FALSE(ad->isAdLoaded);
  // Now the same from the other starting value. A handler that simply stored whether the names
  // match would pass the check above, but would turn true back to false here.
  video.loadListener()->onAdLoaded("Rewarded_Android");
  video.loadListener()->onAdLoaded("Interstitial_Android");
  EXPECT_TRUE(ad->isAdLoaded);
}

TEST_F(ObjAd, ALoadFailureIsOnlyLogged) {
  openScreen();
  video.initListener()->onInitializationComplete();
  LogCapture log;
  video.loadListener()->onAdFailedToLoad("Rewarded_Android", VideoLoadError::NoFill, "empty");
  EXPECT_EQ(log.errorCount("Error loading Ad Unit Rewarded_Android: NoFill - empty"), 1);
  EXPECT_FALSE(ad->isAdLoaded);
  EXPECT_EQ(callsOf(VideoCall::Kind::Load), 1) << "no retry";
}

// The initialisation is never completed here, so nothing is loaded when the draw of 1 picks the
// video. The earlier text shows that the line is replaced and the panel not merely opened.
TEST_F(ObjAd, WithNoLoadedPlacementTheUserSeesPreparingForAds) {
  openScreen();
  panelText->text = "earlier message";
  startAd(1);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(panelText->text, "Preparing for ads");
  EXPECT_FALSE(indicator->activeSelf());
  EXPECT_EQ(callsOf(VideoCall::Kind::Show), 0);
  EXPECT_TRUE(rewarded.empty());
}

// Only the reference field is dropped from the layout. The MsgPanel object is still built, so
// panel is valid and can be checked as untouched.
TEST_F(ObjAd, WithoutAMessagePanelTheIndicatorStaysShown) {
  openScreen(false);
  startAd(1);
  EXPECT_TRUE(indicator->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
}

// Both routes fail in turn: 950 picks the network, its failed load falls back to the video, and
// that was never initialised, so the message is the last resort.
TEST_F(ObjAd, AFailedNetworkLoadWithNoVideoPlacementSaysPreparingForAds) {
  openScreen();
  startAd(950);
  ScriptedRewarded& rewardedAd = *network.rewardedAds()[0];
  rewardedAd.failedToLoad.raise(rewardedAd, AdErrorEventArgs{AdErrorCode::Internal, "down"});
  EXPECT_EQ(panelText->text, "Preparing for ads");
  EXPECT_FALSE(indicator->activeSelf());
}

// The first show is still pending when the second start comes, so the one completion has to serve
// the later action alone.
TEST_F(ObjAd, ASecondStartReplacesTheAction) {
  openWithLoadedPlacement();
  std::vector<int> first, second;
  startAd(5, &first);
  startAd(5, &second);
  video.showListener()->onShowCompleted("Rewarded_Android", ShowCompletion::Completed);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, std::vector<int>{0});
}

TEST_F(ObjAd, ALoadedNetworkAdIsShownAndItsRewardEarnedOnce) {
  openWithLoadedPlacement();
  startAd(900);
  ScriptedRewarded& rewardedAd = *network.rewardedAds()[0];
  // Set before the event is raised, because the loaded event alone does not lead to a show: an ad
  // that does not report itself loaded falls back to the video.
  rewardedAd.setLoaded(true);
  LogCapture log;
  rewardedAd.loaded.raise(rewardedAd, AdEventArgs{});
  EXPECT_EQ(log.infoCount("HandleRewardedAdLoaded event received"), 1);
  EXPECT_EQ(rewardedAd.showCount(), 1);
  EXPECT_EQ(callsOf(VideoCall::Kind::Show), 0);
  // Opening leaves the indicator as it is; the reward and the closing each hide it.
  rewardedAd.opening.raise(rewardedAd, AdEventArgs{});
  EXPECT_EQ(log.infoCount("HandleAdOpened event received"), 1);
  EXPECT_TRUE(indicator->activeSelf());
  rewardedAd.userEarnedReward.raise(rewardedAd, Reward{"coins", 5.0});
  EXPECT_EQ(log.infoCount("HandleUserEarnedReward"), 1);
  EXPECT_EQ(rewarded, std::vector<int>{0}) << "always 0, whatever the network grants";
  EXPECT_FALSE(indicator->activeSelf());
  // The reward has already hidden the indicator. Without showing it again, the check after closed
  // would pass even if that handler did nothing.
  indicator->setActive(true);
  rewardedAd.closed.raise(rewardedAd, AdEventArgs{});
  EXPECT_EQ(log.infoCount("HandleAdClosed event received"), 1);
  EXPECT_FALSE(indicator->activeSelf());
  EXPECT_TRUE(ad->isAdLoaded) << "the video placement is untouched";
}

TEST_F(ObjAd, ANetworkAdThatIsNotReadyFallsBackToTheVideoPlacement) {
  openWithLoadedPlacement();
  startAd(900);
  ScriptedRewarded& rewardedAd = *network.rewardedAds()[0];
  rewardedAd.loaded.raise(rewardedAd, AdEventArgs{});
  EXPECT_EQ(rewardedAd.showCount(), 0);
  EXPECT_EQ(callsOf(VideoCall::Kind::Show, "Rewarded_Android"), 1);

  // The first fallback's show has not completed, so the placement still counts as loaded and this
  // start can fall back too. Each network start creates its own ad, hence index 1.
  startAd(900);
  ScriptedRewarded& next = *network.rewardedAds()[1];
  LogCapture log;
  next.failedToShow.raise(next, AdErrorEventArgs{AdErrorCode::Internal, "cannot show"});
  EXPECT_EQ(log.errorCount("HandleRewardedAdFailedToShow event received with message: cannot show"), 1);
  EXPECT_EQ(callsOf(VideoCall::Kind::Show, "Rewarded_Android"), 2);
}

// A failed show ends like a placement that was never loaded: the message appears, the indicator
// goes and the action does not run.
TEST_F(ObjAd, AVideoShowFailureSaysPreparingForAds) {
  openWithLoadedPlacement();
  startAd(1);
  LogCapture log;
  video.showListener()->onShowFailed("Rewarded_Android", VideoShowError::NotReady, "not yet");
  EXPECT_EQ(log.errorCount("Error showing Ad Unit Rewarded_Android: NotReady - not yet"), 1);
  EXPECT_EQ(panelText->text, "Preparing for ads");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(indicator->activeSelf());
  EXPECT_TRUE(rewarded.empty());
}

TEST_F(ObjAd, ReportsAfterItsScreenClosedReachNoOne) {
  openWithLoadedPlacement();
  startAd(900);
  // This copy keeps the ad alive past the closing of the screen, whoever else lets go of it, so
  // its event can still be raised.
  std::shared_ptr<ScriptedRewarded> rewardedAd = network.rewardedAds()[0];
  // The second start leaves a report pending at the video service as well, so closing the screen
  // has to detach the controller from both. ad, indicator and panel belong to that screen and are
  // not used after it closes.
  startAd(1);
  engine.openScene(std::make_unique<pel::Scene>("empty"));
  LogCapture log;
  rewardedAd->loaded.raise(*rewardedAd, AdEventArgs{});
  EXPECT_EQ(log.infoCount("HandleRewardedAdLoaded"), 0);
  EXPECT_EQ(video.showListener(), nullptr);
}

}  // namespace
}  // namespace ads_test
