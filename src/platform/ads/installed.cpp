/*
 * Keeps the pointers to the installed ad services and hands out a fallback where none is set. The
 * accessors choose between the two at each call, so callers need no null check. The fallback
 * network makes real ad objects that remember their id, name it in an error line and never become
 * loaded.
 */
#include "platform/ads/installed.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/ads/ads_log.h"

namespace pel::ads {
namespace {

void missing(const LogCode& code, const std::string& id) { log::error(code, "'" + id + "'"); }

class AbsentBanner final : public BannerView {
 public:
  explicit AbsentBanner(std::string id) : id_(std::move(id)) {}
  const std::string& adUnitId() const override { return id_; }
  void loadAd(const AdRequest&) override { missing(ads_log::kNoAdNetwork, id_); }
  void destroy() override {}

 private:
  std::string id_;
};

// An interstitial or rewarded ad of no network: never loaded, every call an error line.
template <class FullScreenAd>
class AbsentFullScreen final : public FullScreenAd {
 public:
  // The id is kept by value, because the ad can outlive the string it was created from.
  explicit AbsentFullScreen(std::string id) : id_(std::move(id)) {}
  const std::string& adUnitId() const override { return id_; }
  void loadAd(const AdRequest&) override { missing(ads_log::kNoAdNetwork, id_); }
  bool isLoaded() const override { return false; }
  void show() override { missing(ads_log::kNoAdNetwork, id_); }

 private:
  std::string id_;
};

class AbsentNetwork final : public AdNetwork {
 public:
  void initialize(const std::string& appId) override { missing(ads_log::kNoAdNetwork, appId); }
  std::unique_ptr<BannerView> createBanner(const std::string& id, AdSize, AdPosition) override {
    // A banner made here stays a fallback even if a network is installed later; the caller has to
    // create a new one.
    return std::make_unique<AbsentBanner>(id);
  }
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& id) override {
    return std::make_shared<AbsentFullScreen<InterstitialAd>>(id);
  }
  std::shared_ptr<RewardedAd> createRewardedAd(const std::string& id) override {
    return std::make_shared<AbsentFullScreen<RewardedAd>>(id);
  }
};

class AbsentVideoAds final : public VideoAds {
 public:
  // The listener is dropped unused, so neither success nor failure is reported and a caller must
  // not wait for an answer.
  void initialize(const std::string& gameId, bool, VideoInitListener*) override {
    missing(ads_log::kNoVideoService, gameId);
  }
  void load(const std::string& id, VideoLoadListener*) override { missing(ads_log::kNoVideoService, id); }
  void show(const std::string& id, VideoShowListener*) override { missing(ads_log::kNoVideoService, id); }
};

AdNetwork* installedNetwork = nullptr;
VideoAds* installedVideo = nullptr;

}  // namespace

AdNetwork& adNetwork() {
  // Built at the first call and kept until the program ends, so the returned reference is valid
  // even with nothing installed.
  static AbsentNetwork absent;
  return installedNetwork ? *installedNetwork : absent;
}

VideoAds& videoAds() {
  static AbsentVideoAds absent;
  return installedVideo ? *installedVideo : absent;
}

AdNetwork* installAdNetwork(AdNetwork* network) { return std::exchange(installedNetwork, network); }
VideoAds* installVideoAds(VideoAds* service) { return std::exchange(installedVideo, service); }
// Without the null test, asking about null while nothing is installed would compare null with null
// and answer true.
bool isInstalled(const AdNetwork* network) { return network && network == installedNetwork; }
bool isInstalled(const VideoAds* service) { return service && service == installedVideo; }

}  // namespace pel::ads
