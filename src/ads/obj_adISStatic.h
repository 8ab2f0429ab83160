// obj_adISStatic: interstitials of the ad network; all static, one for the
// whole app, no object needed.
//
// startAd() frees unreferenced resources and requests a fresh interstitial
// (ad unit id from the deployment values, read when the class is first
// used) with the child-directed-treatment tag set. Its loaded event shows
// the interstitial of the latest start when that one reports itself loaded.
// The other events are only logged; nothing is reported to the caller.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/ad_network.h"

class obj_adISStatic {
 public:
  obj_adISStatic() = delete;

  // The interstitial of the most recent start (none before the first).
  inline static std::shared_ptr<pel::ads::InterstitialAd> interstitial;
  // The ad network's interstitial ad unit id.
  inline static std::string m_adUnitId;

  static void startAd();
  static void initOvrin();

  static void HandleOnAdLoaded(pel::ads::InterstitialAd& sender, const pel::ads::AdEventArgs& args);
  static void HandleOnAdFailedToLoad(pel::ads::InterstitialAd& sender, const pel::ads::AdErrorEventArgs& args);
  static void HandleOnAdOpened(pel::ads::InterstitialAd& sender, const pel::ads::AdEventArgs& args);
  static void HandleOnAdClosed(pel::ads::InterstitialAd& sender, const pel::ads::AdEventArgs& args);
  static void HandleOnAdLeavingApplication(pel::ads::InterstitialAd& sender, const pel::ads::AdEventArgs& args);

 private:
  // Sets the class's values at its first use.
  static void firstUse();
};
