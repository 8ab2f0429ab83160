// The ad network: banners, interstitials and rewarded ads by ad unit id.
//
// Contract of every implementation (the local test-ad service, the doubles):
//   - initialize(appId) starts the network; nothing reports its completion.
//     Loads made before a successful start fail.
//   - createBanner / createInterstitial / createRewardedAd never return null.
//     A banner shows itself at its position once a load has filled it and is
//     removed by destroy() (or when its owner drops it).
//   - loadAd never reports from inside the call: events are raised later, on
//     the main thread, from the frame loop.
//   - An ad object stays valid as long as someone holds it; its events keep
//     firing for a load or show in progress even after the app has replaced
//     it with a newer object.
//   - isLoaded() is true from the loaded event until show() consumes the ad.
//   - show() of a rewarded ad that cannot show raises failedToShow; an
//     interstitial that cannot show writes an error line and does nothing.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/ad_request.h"
#include "platform/ads/event.h"

namespace pel::ads {

// Banner size in density-independent pixels.
struct AdSize {
  int width = 0;
  int height = 0;
  // The standard banner, 320 x 50.
  static constexpr AdSize banner() { return {320, 50}; }
  friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class AdPosition { Top, Bottom };

// Data of the events that carry none.
struct AdEventArgs {};

enum class AdErrorCode { Internal, InvalidRequest, NotInitialized, NoFill, NotReady, AlreadyShowing };
// Name of an error code ("NoFill", ...).
const char* errorName(AdErrorCode code);

// Data of a failed load or show.
struct AdErrorEventArgs {
  AdErrorCode code = AdErrorCode::Internal;
  std::string message;
};

// What a rewarded ad grants when it has been watched.
struct Reward {
  std::string type;
  double amount = 0.0;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual const std::string& adUnitId() const = 0;
  // Loads (and, once filled, shows) the banner.
  virtual void loadAd(const AdRequest& request) = 0;
  // Removes the banner from the screen and releases it; later loads do nothing.
  virtual void destroy() = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual const std::string& adUnitId() const = 0;
  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  // Shows the loaded ad full screen.
  virtual void show() = 0;

  Event<InterstitialAd&, const AdEventArgs&> loaded;
  Event<InterstitialAd&, const AdErrorEventArgs&> failedToLoad;
  Event<InterstitialAd&, const AdEventArgs&> opening;
  Event<InterstitialAd&, const AdEventArgs&> closed;
  Event<InterstitialAd&, const AdEventArgs&> leavingApplication;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual const std::string& adUnitId() const = 0;
  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  // Shows the loaded ad full screen; userEarnedReward fires once it has been
  // watched to the end.
  virtual void show() = 0;

  Event<RewardedAd&, const AdEventArgs&> loaded;
  Event<RewardedAd&, const AdErrorEventArgs&> failedToLoad;
  Event<RewardedAd&, const AdEventArgs&> opening;
  Event<RewardedAd&, const AdErrorEventArgs&> failedToShow;
  Event<RewardedAd&, const Reward&> userEarnedReward;
  Event<RewardedAd&, const AdEventArgs&> closed;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // Starts the network for the app's id.
  virtual void initialize(const std::string& appId) = 0;
  virtual std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace pel::ads
