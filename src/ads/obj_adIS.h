// obj_adIS: interstitials of the video ad service, a component of the
// scratch screen.
//
// startAd() frees unreferenced resources and loads the placement
// "Interstitial_Android"; every load report for that placement shows it at
// once; reports for other placements are ignored. Failures are only logged;
// nothing is reported back to the caller. Reports that arrive after the
// component is gone are dropped.
#pragma once

#include <string>

#include "platform/ads/video_ads.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class obj_adIS : public pel::Component, public pel::ads::VideoLoadListener, public pel::ads::VideoShowListener {
 public:
  // The placement id; fixed, not a layout setting.
  std::string _adUnitId = "Interstitial_Android";

  static void describe(pel::TypeBuilder<obj_adIS>& t);

  void startAd();
  void LoadAd();
  void ShowAd();

  void onAdLoaded(const std::string& placementId) override;
  void onAdFailedToLoad(const std::string& placementId, pel::ads::VideoLoadError error,
                        const std::string& message) override;
  void onShowFailed(const std::string& placementId, pel::ads::VideoShowError error,
                    const std::string& message) override;
  void onShowStarted(const std::string& placementId) override {}
  void onShowClicked(const std::string& placementId) override {}
  void onShowCompleted(const std::string& placementId, pel::ads::ShowCompletion state) override {}
};
