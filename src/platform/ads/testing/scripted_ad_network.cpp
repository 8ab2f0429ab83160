/*
 * Logs calls on the network and on the ads it creates into one shared list, so a test sees them in
 * a single order. The network passes that list by shared_ptr to each ad it makes. Banners go to
 * the caller as unique_ptr, so their fate is written to a BannerRecord that the network holds too;
 * interstitials and rewarded ads are shared objects that the network keeps directly.
 */
#include "platform/ads/testing/scripted_ad_network.h"

#include <utility>

namespace pel::ads::testing {
namespace {

class ScriptedBanner final : public BannerView {
 public:
  ScriptedBanner(std::shared_ptr<BannerRecord> record, std::shared_ptr<std::vector<std::string>> calls)
      : record_(std::move(record)), calls_(std::move(calls)) {}
  // Deletion sets a flag but adds no line to the call log, so a banner deleted without destroy()
  // can be told from a destroyed one.
  ~ScriptedBanner() override { record_->released = true; }
  const std::string& adUnitId() const override { return record_->adUnitId; }
  void loadAd(const AdRequest& request) override {
    calls_->push_back("loadAd " + record_->adUnitId + " " + describe(request));
    record_->requests.push_back(request);
  }
  void destroy() override {
    calls_->push_back("destroy " + record_->adUnitId);
    record_->destroyed = true;
  }

 private:
  std::shared_ptr<BannerRecord> record_;
  std::shared_ptr<std::vector<std::string>> calls_;
};

}  // namespace

// The setting has three states, so it is tested for presence before it is read; an unset one gives
// "plain", not "childDirected=false".
std::string describe(const AdRequest& request) {
  if (!request.childDirectedTreatment) return "plain";
  return *request.childDirectedTreatment ? "childDirected=true" : "childDirected=false";
}

void ScriptedAdNetwork::initialize(const std::string& appId) {
  calls_->push_back("initialize " + appId);
  appIds_.push_back(appId);
}

std::unique_ptr<BannerView> ScriptedAdNetwork::createBanner(const std::string& adUnitId, AdSize size,
                                                            AdPosition position) {
  // A 320x50 banner "b1" at the top is logged as "createBanner b1 320x50 top".
  calls_->push_back("createBanner " + adUnitId + " " + std::to_string(size.width) + "x" +
                    std::to_string(size.height) + (position == AdPosition::Top ? " top" : " bottom"));
  auto record = std::make_shared<BannerRecord>();
  record->adUnitId = adUnitId;
  record->size = size;
  record->position = position;
  banners_.push_back(record);
  // The banner writes to the same record that banners_ holds, which is why its flags can be read
  // after the caller deletes it.
  return std::make_unique<ScriptedBanner>(record, calls_);
}

std::shared_ptr<InterstitialAd> ScriptedAdNetwork::createInterstitial(const std::string& adUnitId) {
  calls_->push_back("createInterstitial " + adUnitId);
  interstitials_.push_back(std::make_shared<ScriptedInterstitial>(adUnitId, calls_));
  return interstitials_.back();
}

std::shared_ptr<RewardedAd> ScriptedAdNetwork::createRewardedAd(const std::string& adUnitId) {
  calls_->push_back("createRewardedAd " + adUnitId);
  rewarded_.push_back(std::make_shared<ScriptedRewarded>(adUnitId, calls_));
  return rewarded_.back();
}

}  // namespace pel::ads::testing
