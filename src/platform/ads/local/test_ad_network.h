// TestAdNetwork: the ad network of the local test-ad service.
//
// initialize() starts the network at once (unless the settings make it fail
// or the app id is empty, which is an error line). A load reports after the
// settings' latency: not started, empty ad unit id, injected load error, or
// a draw against the fill rate decide between failedToLoad and loaded.
// A loaded banner shows as a strip at its position until destroyed. show()
// of a loaded interstitial or rewarded ad puts it on the screen (opening
// follows from the frame loop); its close button closes it (closed); a tap on
// an interstitial elsewhere is a click that leaves the app
// (leavingApplication); a rewarded ad raises userEarnedReward once its
// countdown is over. A show that cannot happen (not loaded, another ad on the
// screen, an injected show failure) raises failedToShow for a rewarded ad and
// is an error line for an interstitial.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/ad_network.h"

namespace pel::ads {

class TestAdCore;

class TestAdNetwork final : public AdNetwork {
 public:
  explicit TestAdNetwork(std::shared_ptr<TestAdCore> core) : core_(std::move(core)) {}

  void initialize(const std::string& appId) override;
  std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) override;

 private:
  std::shared_ptr<TestAdCore> core_;
};

}  // namespace pel::ads
