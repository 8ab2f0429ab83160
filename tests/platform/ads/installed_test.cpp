// With no ad service installed every call is an error line and nothing is
// reported; creation still hands out usable objects.
#include "platform/ads/installed.h"

#include <gtest/gtest.h>

#include "platform/ads/ads_log.h"
#include "platform/log/log.h"

namespace pel::ads {
namespace {

TEST(InstalledAds, WithoutAServiceCallsAreErrorLinesAndAdsNeverLoad) {
  ASSERT_FALSE(isInstalled(&adNetwork()));
  LogCapture log;
  auto banner = adNetwork().createBanner("b", AdSize::banner(), AdPosition::Top);
  ASSERT_NE(banner, nullptr);
  banner->loadAd(AdRequestBuilder().build());
  banner->destroy();
  auto interstitial = adNetwork().createInterstitial("i");
  interstitial->loadAd(AdRequestBuilder().build());
  EXPECT_FALSE(interstitial->isLoaded());
  videoAds().load("p", nullptr);
  EXPECT_EQ(log.errorCount(pel::ads_log::kNoAdNetwork), 2);
  EXPECT_EQ(log.errorCount(pel::ads_log::kNoVideoService), 1);
}

}  // namespace
}  // namespace pel::ads
