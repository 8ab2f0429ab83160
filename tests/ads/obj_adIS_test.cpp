// obj_adIS: the video ad service's interstitial, loaded on start and shown
// on every load report of its placement.
#include "ads/obj_adIS.h"

#include "ads_fixture.h"
#include "platform/log/log.h"

namespace ads_test {
namespace {

using pel::LogCapture;
using pel::ads::ShowCompletion;
using pel::ads::VideoLoadError;
using pel::ads::VideoShowError;

class ObjAdIS : public AdsTest {
 protected:
  // Each test begins with the screen open and the video service reported as initialized. The
  // report is made by hand through the listener, so no test here waits for a real initialization.
  void SetUp() override {
    AdsTest::SetUp();
    openScreen();
    video.initListener()->onInitializationComplete();
  }
  // The count is limited to this placement, so loads requested for other placements do not disturb
  // it. shows() has no such filter: a result of 0 means that nothing at all was shown.
  int interstitialLoads() const { return callsOf(VideoCall::Kind::Load, "Interstitial_Android"); }
  int shows() const { return callsOf(VideoCall::Kind::Show); }
};

TEST_F(ObjAdIS, StartLogsAndLoadsItsPlacementWithoutShowing) {
  LogCapture log;
  adIS->startAd();
  EXPECT_EQ(log.infoCount("Loading Ad: Interstitial_Android"), 1);
  ASSERT_EQ(interstitialLoads(), 1);
  EXPECT_NE(video.loadListener(), nullptr);
  EXPECT_EQ(shows(), 0);
}

// One reported placement name and whether it must lead to a show.
struct LoadReportCase {
  const char* placement;
  bool shows;
  friend void PrintTo(const LoadReportCase& c, std::ostream* os) { *os << c.placement; }
};

class ObjAdISLoadReport : public ObjAdIS, public ::testing::WithParamInterface<LoadReportCase> {};

// Shows are counted twice, over all placements and for the own placement alone. Equal counts prove
// that the one show went to Interstitial_Android, and a foreign report must leave both at 0. The
// lower-case name in the cases proves that the comparison is case-sensitive.
TEST_P(ObjAdISLoadReport, ShowsOnlyForItsOwnPlacement) {
  adIS->startAd();
  LogCapture log;
  video.loadListener()->onAdLoaded(GetParam().placement);
  EXPECT_EQ(shows(), GetParam().shows ? 1 : 0);
  EXPECT_EQ(callsOf(VideoCall::Kind::Show, "Interstitial_Android"), GetParam().shows ? 1 : 0);
  EXPECT_EQ(log.infoCount("Showing Ad: Interstitial_Android"), GetParam().shows ? 1 : 0);
  if (GetParam().shows) {
    EXPECT_NE(video.showListener(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Placements, ObjAdISLoadReport,
                         ::testing::Values(LoadReportCase{"Interstitial_Android", true},
                                           LoadReportCase{"Rewarded_Android", false},
                                           LoadReportCase{"interstitial_android", false}));

// Neither loads nor reports are merged. Three starts make three loads, each load's own listener
// reports once (3 shows), and one more report through the service's current listener makes 4, even
// though that placement has been reported before.
TEST_F(ObjAdIS, EveryLoadReportOfItsPlacementRequestsAShow) {
  adIS->startAd();
  adIS->startAd();
  adIS->startAd();
  ASSERT_EQ(interstitialLoads(), 3);
  for (const VideoCall& load : video.callsOf(VideoCall::Kind::Load, "Interstitial_Android"))
    load.loadListener.get()->onAdLoaded("Interstitial_Android");
  video.loadListener()->onAdLoaded("Interstitial_Android");
  EXPECT_EQ(shows(), 4);
}

TEST_F(ObjAdIS, ALoadThatCompletesAfterTheScreenWasLeftStillShowsItsAd) {
  adIS->startAd();
  openScreen();  // the screen is left; its obj_adIS is destroyed
  // The listener is taken from the recorded load call, not from the screen's object, because that
  // object no longer exists. The report must therefore work without it, both for the show and for
  // the log lines.
  pel::ads::VideoLoadListener* reports = video.callsOf(VideoCall::Kind::Load, "Interstitial_Android")[0].loadListener.get();
  ASSERT_NE(reports, nullptr) << "the report has somewhere to go";
  LogCapture log;
  reports->onAdLoaded("Interstitial_Android");
  EXPECT_EQ(callsOf(VideoCall::Kind::Show, "Interstitial_Android"), 1);
  EXPECT_EQ(log.infoCount("Showing Ad: Interstitial_Android"), 1);
  ASSERT_NE(video.showListener(), nullptr);
  // The show requested after the screen was left still has a listener of its own, so its failure
  // is logged as usual.
  video.showListener()->onShowFailed("Interstitial_Android", VideoShowError::Internal, "broken");
  EXPECT_EQ(log.errorCount("Error showing Ad Unit Interstitial_Android: Internal - broken"), 1);
}

TEST_F(ObjAdIS, FailuresAreOnlyLogged) {
  adIS->startAd();
  LogCapture log;
  video.loadListener()->onAdFailedToLoad("Interstitial_Android", VideoLoadError::NotInitialized, "not ready yet");
  EXPECT_EQ(log.errorCount("Error loading Ad Unit: Interstitial_Android - NotInitialized - not ready yet"), 1);
  // A load report is needed here even though the load has just failed: the show it triggers is
  // what provides the show listener used in the next lines.
  video.loadListener()->onAdLoaded("Interstitial_Android");
  video.showListener()->onShowFailed("Interstitial_Android", VideoShowError::Internal, "broken");
  EXPECT_EQ(log.errorCount("Error showing Ad Unit Interstitial_Android: Internal - broken"), 1);
  video.showListener()->onShowStarted("Interstitial_Android");
  video.showListener()->onShowCompleted("Interstitial_Android", ShowCompletion::Completed);
  // Still two errors, one from the load and one from the show: the started and completed reports
  // add none.
  EXPECT_EQ(log.errorCount(), 2);
  EXPECT_EQ(interstitialLoads(), 1) << "no retry";
  // The single show comes from the load report above; the failed show did not ask for another.
  EXPECT_EQ(shows(), 1);
}

}  // namespace
}  // namespace ads_test
