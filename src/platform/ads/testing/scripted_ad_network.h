// ScriptedAdNetwork: an ad network double for tests.
//
// Every call is recorded in `calls` as a line ("initialize app-7",
// "createInterstitial unit-1", "loadAd unit-1 childDirected=true", "show
// unit-1", "destroy banner-1") and in typed records. Nothing ever fires on
// its own: a test raises an ad's events itself (ad.loaded.raise(ad, {})) and
// says whether an ad reports itself loaded (setLoaded). Created ads are kept
// alive by the double so a test can reach every one of them.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/ad_network.h"

namespace pel::ads::testing {

// The line a request is recorded with: "plain" or "childDirected=true|false".
std::string describe(const AdRequest& request);

// What happened to one banner; outlives the banner itself.
struct BannerRecord {
  std::string adUnitId;
  AdSize size;
  AdPosition position = AdPosition::Top;
  std::vector<AdRequest> requests;
  bool destroyed = false;  // destroy() was called
  bool released = false;   // the banner object was deleted
};

// An interstitial or rewarded ad double (Base is InterstitialAd or RewardedAd).
template <class Base>
class ScriptedFullScreenAd final : public Base {
 public:
  ScriptedFullScreenAd(std::string adUnitId, std::shared_ptr<std::vector<std::string>> calls)
      : adUnitId_(std::move(adUnitId)), calls_(std::move(calls)) {}
  const std::string& adUnitId() const override { return adUnitId_; }
  void loadAd(const AdRequest& request) override {
    calls_->push_back("loadAd " + adUnitId_ + " " + describe(request));
    requests_.push_back(request);
  }
  bool isLoaded() const override { return loaded_; }
  void show() override {
    calls_->push_back("show " + adUnitId_);
    ++shows_;
  }

  void setLoaded(bool loaded) { loaded_ = loaded; }
  const std::vector<AdRequest>& requests() const { return requests_; }
  int showCount() const { return shows_; }

 private:
  std::string adUnitId_;
  std::shared_ptr<std::vector<std::string>> calls_;
  std::vector<AdRequest> requests_;
  bool loaded_ = false;
  int shows_ = 0;
};
using ScriptedInterstitial = ScriptedFullScreenAd<InterstitialAd>;
using ScriptedRewarded = ScriptedFullScreenAd<RewardedAd>;

class ScriptedAdNetwork final : public AdNetwork {
 public:
  void initialize(const std::string& appId) override;
  std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) override;

  // Every call in order, one line each.
  const std::vector<std::string>& calls() const { return *calls_; }
  const std::vector<std::string>& initializedAppIds() const { return appIds_; }
  const std::vector<std::shared_ptr<BannerRecord>>& banners() const { return banners_; }
  const std::vector<std::shared_ptr<ScriptedInterstitial>>& interstitials() const { return interstitials_; }
  const std::vector<std::shared_ptr<ScriptedRewarded>>& rewardedAds() const { return rewarded_; }

 private:
  std::shared_ptr<std::vector<std::string>> calls_ = std::make_shared<std::vector<std::string>>();
  std::vector<std::string> appIds_;
  std::vector<std::shared_ptr<BannerRecord>> banners_;
  std::vector<std::shared_ptr<ScriptedInterstitial>> interstitials_;
  std::vector<std::shared_ptr<ScriptedRewarded>> rewarded_;
};

}  // namespace pel::ads::testing
