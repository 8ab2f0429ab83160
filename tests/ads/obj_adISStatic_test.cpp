// obj_adISStatic: a fresh ad network interstitial per start, shown when the
// interstitial of the latest start reports itself loaded.
#include "ads/obj_adISStatic.h"

#include "ads_fixture.h"
#include "deployment/deployment.h"
#include "platform/log/log.h"

namespace ads_test {
namespace {

using pel::LogCapture;
using pel::ads::AdErrorCode;
using pel::ads::AdEventArgs;
using pel::ads::AdErrorEventArgs;
using pel::ads::testing::ScriptedInterstitial;

using ObjAdISStatic = AdsTest;

// Two starts must give two separate create-and-load pairs, with every load flagged
// childDirected=true. The static interstitial ends up on the second object, so a new start
// replaces the ad held there instead of loading the old one again.
TEST_F(ObjAdISStatic, EachStartCreatesAFreshChildDirectedInterstitial) {
  obj_adISStatic::startAd();
  obj_adISStatic::startAd();
  EXPECT_EQ(obj_adISStatic::m_adUnitId, pel::deployment().ads.interstitialUnitId);
  const std::string unit = obj_adISStatic::m_adUnitId;
  EXPECT_EQ(network.calls(), (std::vector<std::string>{"createInterstitial " + unit,
                                                       "loadAd " + unit + " childDirected=true",
                                                       "createInterstitial " + unit,
                                                       "loadAd " + unit + " childDirected=true"}));
  ASSERT_EQ(network.interstitials().size(), 2u);
  EXPECT_EQ(obj_adISStatic::interstitial, network.interstitials()[1]);
  // Both ads are checked, the replaced one too. A count of 1 per event shows that the second start
  // subscribed to its own object only, and that the first object keeps its handlers after being
  // replaced, so its events can still arrive.
  for (const auto& ad : network.interstitials()) {
    EXPECT_EQ(ad->loaded.handlerCount(), 1u);
    EXPECT_EQ(ad->failedToLoad.handlerCount(), 1u);
    EXPECT_EQ(ad->opening.handlerCount(), 1u);
    EXPECT_EQ(ad->closed.handlerCount(), 1u);
    EXPECT_EQ(ad->leavingApplication.handlerCount(), 1u);
  }
}

// Readiness given to the two ads before the first one raises its event, and the number of shows
// then expected of the second. PrintTo makes a failing case print its name.
struct LoadedEventCase {
  const char* name;
  bool firstLoaded;
  bool secondLoaded;
  int secondShows;
  friend void PrintTo(const LoadedEventCase& c, std::ostream* os) { *os << c.name; }
};

class ObjAdISStaticLoaded : public AdsTest, public ::testing::WithParamInterface<LoadedEventCase> {};

// The handler ignores which ad raised the event: it asks the ad held in the static member whether
// it is loaded and shows that one. With only the raiser loaded (true, false) nothing is shown;
// with only the latest loaded (false, true) the latest is shown once.
TEST_P(ObjAdISStaticLoaded, TheFirstObjectsEventTestsAndShowsTheLatest) {
  const LoadedEventCase& c = GetParam();
  obj_adISStatic::startAd();
  obj_adISStatic::startAd();
  ScriptedInterstitial& first = *network.interstitials()[0];
  ScriptedInterstitial& second = *network.interstitials()[1];
  first.setLoaded(c.firstLoaded);
  second.setLoaded(c.secondLoaded);
  LogCapture log;
  first.loaded.raise(first, AdEventArgs{});
  EXPECT_EQ(log.infoCount("HandleAdLoaded event received"), 1);
  EXPECT_EQ(first.showCount(), 0);
  EXPECT_EQ(second.showCount(), c.secondShows);
}

INSTANTIATE_TEST_SUITE_P(Loaded, ObjAdISStaticLoaded,
                         ::testing::Values(LoadedEventCase{"LatestLoaded", false, true, 1},
                                           LoadedEventCase{"OnlyTheRaiserLoaded", true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjAdISStatic, TheOtherEventsAreOnlyLogged) {
  obj_adISStatic::startAd();
  ScriptedInterstitial& ad = *network.interstitials()[0];
  // The ad is made showable on purpose. Otherwise the zero show count at the end could come from
  // an ad that was not ready, and would not prove that these four handlers leave showing alone.
  ad.setLoaded(true);
  // Capturing begins after the start, so the exact list compared below has to consist of the four
  // events' lines alone, in the order raised.
  LogCapture log;
  ad.failedToLoad.raise(ad, AdErrorEventArgs{AdErrorCode::NoFill, "nothing to show"});
  ad.opening.raise(ad, AdEventArgs{});
  ad.closed.raise(ad, AdEventArgs{});
  ad.leavingApplication.raise(ad, AdEventArgs{});
  std::vector<std::string> lines;
  for (const auto& l : log.lines()) lines.push_back(l.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"HandleFailedToReceiveAd event received with message: nothing to show",
                                             "HandleAdOpened event received", "HandleAdClosed event received",
                                             "HandleAdLeavingApplication event received"}));
  EXPECT_EQ(ad.showCount(), 0);
  EXPECT_EQ(network.interstitials().size(), 1u) << "no retry";
}

}  // namespace
}  // namespace ads_test
