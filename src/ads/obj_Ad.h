// obj_Ad: the rewarded-ad controller, a component of a screen.
//
// When its screen opens it initialises the video ad service (until one
// initialisation has completed in this run) or loads the rewarded placement.
// startAd(action) shows the loading indicator and draws a whole number from
// 1 to 999: 900 or more asks the ad network for a rewarded ad, anything
// lower shows the video placement. A failed network ad falls back to the
// video placement; a video placement that is not loaded opens the message
// panel with "Preparing for ads". The action is called with 0 when the
// reward is earned (a network reward event, or a video show completed to the
// end of a loaded placement). Every flow ends with the indicator hidden,
// except "Preparing for ads" without a message panel.
//
// Reports of either service that arrive after the component is gone are
// dropped. Failures are logged and otherwise ignored.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/ads/video_ads.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class obj_msgPanel;

class obj_Ad : public pel::Component,
               public pel::ads::VideoInitListener,
               public pel::ads::VideoLoadListener,
               public pel::ads::VideoShowListener {
 public:
  obj_Ad();

  // Layout settings.
  std::string _androidAdUnitId = "Rewarded_Android";
  pel::Object* m_indecator = nullptr;
  obj_msgPanel* m_obj_msgPanel = nullptr;

  bool _testMode = false;
  std::string _adUnitId;
  // True once the video ad service has completed an initialisation; app-wide.
  inline static bool m_isInit = false;
  std::function<void(int)> m_Action;
  bool isAdLoaded = false;
  // The ad network's rewarded ad unit id (deployment value).
  std::string m_adUnitId;
  std::shared_ptr<pel::ads::RewardedAd> rewardedAd;

  static void describe(pel::TypeBuilder<obj_Ad>& t);
  void onScreenOpen() override;

  // Starts a rewarded-ad flow; `action` gets 0 when the reward is earned.
  void startAd(std::function<void(int)> action);
  void InitializeAds();
  void LoadAd();
  void ShowAd();
  void doShowAdsOvrin();

  // Ad network events of rewardedAd.
  void HandleRewardedAdLoaded(pel::ads::RewardedAd& sender, const pel::ads::AdEventArgs& args);
  void HandleRewardedAdFailedToLoad(pel::ads::RewardedAd& sender, const pel::ads::AdErrorEventArgs& args);
  void HandleOnAdOpened(pel::ads::RewardedAd& sender, const pel::ads::AdEventArgs& args);
  void HandleRewardedAdFailedToShow(pel::ads::RewardedAd& sender, const pel::ads::AdErrorEventArgs& args);
  void HandleUserEarnedReward(pel::ads::RewardedAd& sender, const pel::ads::Reward& args);
  void HandleOnAdClosed(pel::ads::RewardedAd& sender, const pel::ads::AdEventArgs& args);

  // Video ad service reports.
  void onInitializationComplete() override;
  void onInitializationFailed(pel::ads::VideoInitError error, const std::string& message) override;
  void onAdLoaded(const std::string& placementId) override;
  void onAdFailedToLoad(const std::string& placementId, pel::ads::VideoLoadError error,
                        const std::string& message) override;
  void onShowFailed(const std::string& placementId, pel::ads::VideoShowError error,
                    const std::string& message) override;
  void onShowStarted(const std::string& placementId) override {}
  void onShowClicked(const std::string& placementId) override {}
  void onShowCompleted(const std::string& placementId, pel::ads::ShowCompletion state) override;

 private:
  void showPlaxAds();
  void initOvrin();
  void hideIndicator();

  pel::ads::Lifetime lifetime_;
};
