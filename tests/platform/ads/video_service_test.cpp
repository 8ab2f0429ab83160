// The test-ad service's video ad service: when and what it reports, and how
// its full-screen ads take the screen and leave it.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <memory>

#include "ad_test_support.h"
#include "platform/ads/ads_log.h"
#include "platform/log/log.h"

namespace pel::ads::test {
namespace {

// Shown with the default settings, this placement gives an ad of kind Interstitial and kRewarded
// one of kind Rewarded, so the choice of constant also chooses the behaviour under test.
constexpr const char* kPlacement = "Interstitial_Android";
constexpr const char* kRewarded = "Rewarded_Android";

// With a latency of 0.5 s the init report is still due after two frames of 0.2 s (0.4 s) and
// arrives in the third (0.6 s). The settings go in through the fixture's constructor, so they have
// to be filled in first.
TEST(TestVideoAds, ReportsArriveFromTheFrameLoopAfterTheLatency) {
  TestAdSettings settings;
  settings.latencySeconds = 0.5f;
  AdServiceFixture f(settings);
  Recorder r;
  videoAds().initialize("game", false, &r);
  EXPECT_TRUE(r.heard.empty()) << "never inside the call";
  f.engine.runFrame(0.2);
  f.engine.runFrame(0.2);
  EXPECT_TRUE(r.heard.empty()) << "0.4 s is before the latency";
  f.engine.runFrame(0.2);
  EXPECT_EQ(r.heard, std::vector<std::string>{"init complete"});

  // The count staying at 1 shows that load() does not report from inside the call either; the
  // report comes once the latency has run again, counted from this request.
  videoAds().load(kPlacement, &r);
  EXPECT_EQ(r.heard.size(), 1u);
  f.run(0.5);
  EXPECT_EQ(r.last(), std::string("loaded ") + kPlacement);
}

// Zero latency makes every report due at once, which is the case where a listener that asks again
// from its own callback could keep one frame busy for ever.
TEST(TestVideoAds, AReportThatAsksAgainWaitsForTheNextFrame) {
  TestAdSettings settings;
  settings.latencySeconds = 0.0f;
  AdServiceFixture f(settings);
  struct Reloader : Recorder {
    // The base class records the report first, so each round leaves one entry in heard before the
    // next load is asked for.
    void onAdLoaded(const std::string& p) override {
      Recorder::onAdLoaded(p);
      videoAds().load(p, this);
    }
  } r;
  videoAds().initialize("game", false, &r);
  f.engine.runFrame(0.1);
  videoAds().load(kPlacement, &r);
  // The first of these frames reports the load asked for above and, inside that report, asks for
  // another; the second frame reports that one. With the init report this makes 1 + 2 = 3 entries.
  f.engine.runFrame(0.1);
  f.engine.runFrame(0.1);
  EXPECT_EQ(r.heard.size(), 3u) << "one init and one load report per frame, not a loop within one";
}

// One row of the outcome table. A null configure leaves the settings alone, initialise decides
// whether initialize() is called and its report delivered before act runs, and expected is the
// whole text of the last report.
struct OutcomeCase {
  const char* name;
  std::function<void(TestAdSettings&)> configure;
  bool initialise;
  std::function<void(Recorder&)> act;
  std::string expected;
  // googletest finds this overload by argument-dependent lookup and prints the case's name instead
  // of the raw bytes of the struct.
  friend void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }
};

class VideoOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(VideoOutcome, ReportsTheSettingsOutcomeWithAMessage) {
  const OutcomeCase& c = GetParam();
  TestAdSettings settings;
  settings.latencySeconds = 0.1f;
  // The change must come before the fixture is built, since the fixture takes the settings in its
  // constructor.
  if (c.configure) c.configure(settings);
  AdServiceFixture f(settings);
  Recorder r;
  // Clearing heard drops the init report, successful or not, so the check for a non-empty list
  // below can only be met by something that act caused.
  if (c.initialise) {
    videoAds().initialize("game", false, &r);
    f.run(0.1);
    r.heard.clear();
  }
  c.act(r);
  f.run(0.3);
  ASSERT_FALSE(r.heard.empty());
  EXPECT_EQ(r.last(), c.expected);
  // Each expected failure text contains "failed" ("init failed", "load failed", "show failed"),
  // while "loaded" and "started" do not, so the message is asked for in just the failing rows.
  if (c.expected.find("failed") != std::string::npos) {
    ASSERT_FALSE(r.messages.empty());
    EXPECT_FALSE(r.messages.back().empty());
  }
}

// One frame of 0.2 s is longer than the table's latency of 0.1 s, so the load has been reported by
// the time show() is called. The outcome of the show itself is left for the caller's next frames.
void loadThenShow(Recorder& r, const std::string& placement) {
  videoAds().load(placement, &r);
  Engine::current().runFrame(0.2);
  videoAds().show(placement, &r);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, VideoOutcome,
    ::testing::Values(
        OutcomeCase{"InitFails", [](TestAdSettings& s) { s.initFails = true; }, false,
                    [](Recorder& r) { videoAds().initialize("game", false, &r); }, "init failed Internal"},
        OutcomeCase{"EmptyGameId", nullptr, false, [](Recorder& r) { videoAds().initialize("", false, &r); },
                    "init failed InvalidArgument"},
        OutcomeCase{"LoadBeforeInit", nullptr, false, [](Recorder& r) { videoAds().load(kPlacement, &r); },
                    std::string("load failed ") + kPlacement + " NotInitialized"},
        OutcomeCase{"LoadAfterFailedInit", [](TestAdSettings& s) { s.initFails = true; }, true,
                    [](Recorder& r) { videoAds().load(kPlacement, &r); },
                    std::string("load failed ") + kPlacement + " NotInitialized"},
        OutcomeCase{"Fill", nullptr, true, [](Recorder& r) { videoAds().load(kPlacement, &r); },
                    std::string("loaded ") + kPlacement},
        OutcomeCase{"NoFill", [](TestAdSettings& s) { s.fillRate = 0.0f; }, true,
                    [](Recorder& r) { videoAds().load(kPlacement, &r); },
                    std::string("load failed ") + kPlacement + " NoFill"},
        OutcomeCase{"LoadError", [](TestAdSettings& s) { s.loadFails = true; }, true,
                    [](Recorder& r) { videoAds().load(kPlacement, &r); },
                    std::string("load failed ") + kPlacement + " Internal"},
        OutcomeCase{"ShowBeforeInit", nullptr, false, [](Recorder& r) { videoAds().show(kPlacement, &r); },
                    std::string("show failed ") + kPlacement + " NotInitialized"},
        OutcomeCase{"ShowNotLoaded", nullptr, true, [](Recorder& r) { videoAds().show(kPlacement, &r); },
                    std::string("show failed ") + kPlacement + " NotReady"},
        OutcomeCase{"ShowAnotherPlacement", nullptr, true,
                    [](Recorder& r) {
                      // An ad is loaded here, only for the other placement: the NotReady that
                      // follows shows that readiness is kept per placement and not as one flag.
                      videoAds().load(kRewarded, &r);
                      Engine::current().runFrame(0.2);
                      videoAds().show(kPlacement, &r);
                    },
                    std::string("show failed ") + kPlacement + " NotReady"},
        OutcomeCase{"ShowError", [](TestAdSettings& s) { s.showFailureRate = 1.0f; }, true,
                    [](Recorder& r) { loadThenShow(r, kPlacement); },
                    std::string("show failed ") + kPlacement + " Internal"},
        OutcomeCase{"SecondShowWhileShowing", nullptr, true,
                    [](Recorder& r) {
                      // Both placements are loaded before the first show, because the frame inside
                      // loadThenShow covers this request too. The second show therefore has an ad
                      // ready, and its failure is AlreadyShowing and not NotReady.
                      videoAds().load(kRewarded, &r);
                      loadThenShow(r, kPlacement);
                      videoAds().show(kRewarded, &r);
                    },
                    std::string("show failed ") + kRewarded + " AlreadyShowing"},
        OutcomeCase{"Show", nullptr, true, [](Recorder& r) { loadThenShow(r, kPlacement); },
                    std::string("started ") + kPlacement}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts each test with an initialised service and one recorder that hears everything. The
// recorder already holds the init report, so the tests compare the last entry rather than the
// whole list.
class VideoScreen : public ::testing::Test {
 protected:
  // The init report has to be delivered before a test loads anything; a load without
  // initialisation fails with NotInitialized.
  void SetUp() override {
    videoAds().initialize("game", false, &r);
    f.run(0.5);
  }
  // Loads, waits for the load to be reported, shows, then runs one frame, after which the tests
  // expect the ad to be on screen. Showing without the wait would find nothing ready.
  void showLoaded(const std::string& placement) {
    videoAds().load(placement, &r);
    f.run(0.5);
    videoAds().show(placement, &r);
    f.engine.runFrame(0.1);
  }
  AdServiceFixture f;
  Recorder r;
};

TEST_F(VideoScreen, AnInterstitialOwnsThePointerUntilItsCloseButtonIsTapped) {
  showLoaded(kPlacement);
  ASSERT_NE(f.shown(), nullptr);
  EXPECT_EQ(f.shown()->kind, FullScreenAd::Kind::Interstitial);
  EXPECT_EQ(r.last(), std::string("started ") + kPlacement);

  // A press and its release are queued for separate frames so that the state between them can be
  // checked. While the finger is down touchCount() hides it from the screens, yet the raw frame()
  // still holds that one touch, which is what the ad works from.
  input().queue(AdServiceFixture::touchAt(TouchPhase::Began, f.middle()));
  f.engine.runFrame(0.1);
  EXPECT_TRUE(input().inputCaptured());
  EXPECT_EQ(input().touchCount(), 0) << "the screens see no touch while the ad is shown";
  EXPECT_EQ(input().frame().touches.size(), 1u);
  input().queue(AdServiceFixture::touchAt(TouchPhase::Ended, f.middle()));
  f.engine.runFrame(0.1);
  EXPECT_EQ(r.last(), std::string("clicked ") + kPlacement);
  ASSERT_NE(f.shown(), nullptr) << "a tap on the ad itself does not close it";

  f.tap(f.closeButton());
  EXPECT_EQ(f.shown(), nullptr);
  EXPECT_EQ(r.last(), std::string("completed ") + kPlacement + " Completed");
  EXPECT_FALSE(input().inputCaptured());
}

// One load pays for one show: after the ad is closed, a second show of the same placement without
// a new load reports NotReady.
TEST_F(VideoScreen, ThePlacementIsConsumedByItsShow) {
  showLoaded(kPlacement);
  f.tap(f.closeButton());
  videoAds().show(kPlacement, &r);
  f.engine.runFrame(0.1);
  EXPECT_EQ(r.last(), std::string("show failed ") + kPlacement + " NotReady");
}

// The finger goes down on the spot of the close button one frame before the ad exists and is
// lifted there once it is up. A tap counts only if the ad saw it begin; otherwise a finger already
// resting there would close the ad at once.
TEST_F(VideoScreen, APressThatBeganBeforeTheAdDoesNotCloseIt) {
  videoAds().load(kPlacement, &r);
  f.run(0.5);
  input().queue(AdServiceFixture::touchAt(TouchPhase::Began, f.closeButton()));
  f.engine.runFrame(0.1);
  videoAds().show(kPlacement, &r);
  input().queue(AdServiceFixture::touchAt(TouchPhase::Ended, f.closeButton()));
  f.engine.runFrame(0.1);
  EXPECT_NE(f.shown(), nullptr);
}

TEST_F(VideoScreen, TheMouseClosesTheAdToo) {
  showLoaded(kPlacement);
  InputFrame down;
  down.mousePosition = f.closeButton();
  down.mouseHeld[0] = true;
  input().queue(down);
  f.engine.runFrame(0.1);
  EXPECT_FALSE(input().mouseButton(0)) << "the screens see no mouse button while the ad is shown";
  // Copying the pressed frame keeps the pointer on the close button, so the button state is the
  // only thing that changes and the release completes the click.
  InputFrame up = down;
  up.mouseHeld[0] = false;
  input().queue(up);
  f.engine.runFrame(0.1);
  EXPECT_EQ(f.shown(), nullptr);
}

// The label is the button's text after watchedSeconds, and completion is the last word of the
// report. The button reads "Skip" after 1 s and "Close" after 5 s, so the countdown ends between
// these.
struct CountdownCase {
  const char* name;
  double watchedSeconds;
  bool backKey;  // closed by the back key rather than a tap on the button
  const char* label;
  const char* completion;
  friend void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.name; }
};

// VideoScreen already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class RewardedCountdown : public VideoScreen, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(RewardedCountdown, ClosingReportsWhetherItWasWatchedToTheEnd) {
  const CountdownCase& c = GetParam();
  showLoaded(kRewarded);
  ASSERT_NE(f.shown(), nullptr);
  EXPECT_EQ(f.shown()->kind, FullScreenAd::Kind::Rewarded);
  f.run(c.watchedSeconds);
  // The label is read before closing, since the ad is gone afterwards.
  EXPECT_STREQ(f.service.stage().buttonLabel(f.engine.time()), c.label);
  if (c.backKey) f.pressBack();
  else f.tap(f.closeButton());
  EXPECT_EQ(f.shown(), nullptr);
  EXPECT_EQ(r.last(), std::string("completed ") + kRewarded + " " + c.completion);
}

INSTANTIATE_TEST_SUITE_P(
    Watch, RewardedCountdown,
    ::testing::Values(CountdownCase{"Skipped", 1.0, false, "Skip", "Skipped"},
                      CountdownCase{"WatchedToTheEnd", 5.0, false, "Close", "Completed"},
                      CountdownCase{"SkippedByTheBackKey", 1.0, true, "Skip", "Skipped"},
                      CountdownCase{"ClosedByTheBackKeyWhenWatched", 5.0, true, "Close", "Completed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoScreen, TheBackKeyGoesToTheAdNotToTheScreens) {
  showLoaded(kPlacement);
  InputFrame down;
  down.keysHeld = {Key::Escape, Key::I};
  input().queue(down);
  int backSeen = 0, zoomSeen = 0;
  // The pass looks at the input from inside the frame, as a screen would, and adds 1 for each
  // frame in which the key is seen. It refers to the two local counters, so no frame may run after
  // the test body ends.
  f.engine.addRenderPass(0, [&] {
    backSeen += input().keyDown(Key::Escape);
    zoomSeen += input().key(Key::I);
  });
  f.engine.runFrame(0.1);
  EXPECT_EQ(f.shown(), nullptr) << "the back key closes the ad";
  EXPECT_EQ(r.last(), std::string("completed ") + kPlacement + " Completed");
  EXPECT_EQ(backSeen, 0);
  EXPECT_EQ(zoomSeen, 0) << "no key reaches the screens while the ad is shown";
  f.engine.runFrame(0.1);
  EXPECT_EQ(backSeen, 0) << "the press that closed the ad stays with it";
  EXPECT_EQ(zoomSeen, 1) << "a key still held counts again once the ad is gone";
}

// Escape is down before the show and stays down after it, so no new press ever happens while the
// ad is up. Only a fresh press closes an ad.
TEST_F(VideoScreen, ABackKeyHeldBeforeTheAdDoesNotCloseIt) {
  videoAds().load(kPlacement, &r);
  f.run(0.5);
  InputFrame held;
  held.keysHeld.insert(Key::Escape);
  input().queue(held);
  f.engine.runFrame(0.1);
  videoAds().show(kPlacement, &r);
  input().queue(held);
  f.engine.runFrame(0.1);
  EXPECT_NE(f.shown(), nullptr);
}

// The recorder is destroyed between the request and the frame that would report it, though the
// service was handed a plain pointer. The later report to the other listener shows that delivery
// carries on past the dropped one.
TEST_F(VideoScreen, AListenerDestroyedBeforeItsReportIsNotCalled) {
  auto gone = std::make_unique<Recorder>();
  videoAds().load(kPlacement, gone.get());
  videoAds().load(kRewarded, &r);
  gone.reset();
  f.run(0.5);
  EXPECT_EQ(r.last(), std::string("loaded ") + kRewarded);
}

TEST(TestAdService, DestroyingItUninstallsItAndGivesThePointerBack) {
  // Declared outside the block because it is used as the listener again after the fixture is gone.
  Recorder r;
  {
    AdServiceFixture f;
    videoAds().initialize("game", false, &r);
    f.run(0.5);
    videoAds().load(kPlacement, &r);
    f.run(0.5);
    videoAds().show(kPlacement, &r);
    // The capture is in force as soon as show() returns, without a frame in between, so the
    // fixture is destroyed with its ad still holding the pointer.
    ASSERT_TRUE(input().inputCaptured());
  }
  EXPECT_FALSE(input().inputCaptured());
  // With the service uninstalled, videoAds() can still be called: the request logs one error in
  // place of reaching a service.
  LogCapture log;
  videoAds().load(kPlacement, &r);
  EXPECT_EQ(log.errorCount(pel::ads_log::kNoVideoService), 1);
}

}  // namespace
}  // namespace pel::ads::test
