/*
 * Hands out banners, interstitials and rewarded ads whose results arrive through the shared core.
 * A load only posts a report; when that falls due, the outcome is worked out from the settings of
 * that moment, and a filled banner goes on the stage while a full-screen ad just becomes loaded.
 * show() gives the stage an ad whose callbacks raise the object's events. The ads lock the core at
 * each use, so a load or show that finds it gone logs an error line instead.
 */
#include "platform/ads/local/test_ad_network.h"

#include <type_traits>
#include <utility>

#include "platform/ads/local/test_ad_core.h"
#include "platform/ads/ads_log.h"

namespace pel::ads {
namespace {

void serviceGone(const std::string& adUnitId) {
  log::error(ads_log::kTestServiceGone, "'" + adUnitId + "'");
}

class TestBanner final : public BannerView {
 public:
  TestBanner(std::weak_ptr<TestAdCore> core, std::string adUnitId, AdSize size, AdPosition position)
      : core_(std::move(core)), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}
  ~TestBanner() override { destroy(); }

  const std::string& adUnitId() const override { return adUnitId_; }

  void loadAd(const AdRequest&) override {
    if (destroyed_) return;
    auto core = core_.lock();
    if (!core) return serviceGone(adUnitId_);
    // The owner may delete a banner while its load waits, as nothing here keeps it alive; the
    // watch taken from lifetime_ tells the report whether `this` still exists.
    core->postAfterLatency([this, alive = lifetime_.watch()] {
      if (!alive.expired()) finishLoad();
    });
  }

  void destroy() override {
    if (destroyed_) return;
    destroyed_ = true;
    // Stage ids start at 1, so a shownId_ of 0 means no strip was added and there is nothing to
    // remove.
    if (auto core = core_.lock(); core && shownId_) core->stage.removeBanner(shownId_);
  }

 private:
  void finishLoad() {
    auto core = core_.lock();
    if (destroyed_ || !core) return;
    if (auto error = core->networkLoadOutcome(adUnitId_)) {
      log::info(ads_log::kTestBannerNotFilled, adUnitId_ + ": " + errorName(error->code) + " - " + error->message);
    } else if (!shownId_) {
      // Only the first filled load adds a strip; later ones leave it in place, so one banner never
      // has two.
      shownId_ = core->stage.addBanner(adUnitId_, size_, position_);
    }
  }

  std::weak_ptr<TestAdCore> core_;
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  std::uint64_t shownId_ = 0;
  bool destroyed_ = false;
  Lifetime lifetime_;
};

// An interstitial (Base = InterstitialAd) or rewarded ad (Base = RewardedAd).
template <class Base>
class TestFullScreenAd final : public Base, public std::enable_shared_from_this<TestFullScreenAd<Base>> {
  static constexpr bool kRewarded = std::is_same_v<Base, RewardedAd>;

 public:
  TestFullScreenAd(std::weak_ptr<TestAdCore> core, std::string adUnitId)
      : core_(std::move(core)), adUnitId_(std::move(adUnitId)) {}

  const std::string& adUnitId() const override { return adUnitId_; }
  bool isLoaded() const override { return loaded_; }

  void loadAd(const AdRequest&) override {
    auto core = core_.lock();
    if (!core) return serviceGone(adUnitId_);
    core->postAfterLatency([self = this->shared_from_this()] { self->finishLoad(); });
  }

  void show() override {
    auto core = core_.lock();
    if (!core) return serviceGone(adUnitId_);
    if (!loaded_) return refuse(*core, {AdErrorCode::NotReady, "The ad " + adUnitId_ + " has not loaded"});
    if (core->stage.shown()) return refuse(*core, {AdErrorCode::AlreadyShowing, "Another ad is on the screen"});
    if (core->drawShowFailure())
      return refuse(*core, {AdErrorCode::Internal, "Show error set in the test-ad settings"});
    // The refusals above come before this, so a refused show keeps the ad loaded, while a shown
    // one needs a new load.
    loaded_ = false;
    auto self = this->shared_from_this();
    FullScreenAd ad;
    ad.unitId = adUnitId_;
    // The captured self keeps the ad alive while the stage holds it, even if the app drops its own
    // pointer.
    ad.closed = [self](bool) { self->closed.raise(*self, {}); };
    if constexpr (kRewarded) {
      ad.kind = FullScreenAd::Kind::Rewarded;
      ad.watchSeconds = core->settings.rewardedSeconds;
      ad.earned = [self] { self->userEarnedReward.raise(*self, Reward{"reward", 1.0}); };
    } else {
      ad.clicked = [self] { self->leavingApplication.raise(*self, {}); };
    }
    core->stage.present(std::move(ad), core->now());
    core->post(0.0f, [self] { self->opening.raise(*self, {}); });
  }

 private:
  void finishLoad() {
    auto core = core_.lock();
    if (!core) return;
    if (auto error = core->networkLoadOutcome(adUnitId_)) {
      // loaded_ stays as it was: an ad that had filled before can still be shown after a failed
      // reload.
      this->failedToLoad.raise(*this, *error);
    } else {
      loaded_ = true;
      this->loaded.raise(*this, {});
    }
  }

  void refuse(TestAdCore& core, AdErrorEventArgs error) {
    if constexpr (kRewarded) {
      core.post(0.0f, [self = this->shared_from_this(), error] { self->failedToShow.raise(*self, error); });
    } else {
      log::error(ads_log::kTestInterstitialRefused, adUnitId_ + ": " + errorName(error.code) + " - " + error.message);
    }
  }

  // Weak because the core's mailbox and stage hold closures that own this ad; a strong pointer
  // would close a cycle.
  std::weak_ptr<TestAdCore> core_;
  std::string adUnitId_;
  bool loaded_ = false;
};

}  // namespace

void TestAdNetwork::initialize(const std::string& appId) {
  if (core_->settings.initFails || appId.empty()) {
    // A failed call also undoes an earlier successful start, so loads that report from then on end
    // in NotInitialized.
    core_->networkStarted = false;
    log::error(ads_log::kTestNetworkNotStarted, "app '" + appId + "'" +
                                                    (appId.empty() ? " (empty app id)"
                                                                   : " (failure set in the test-ad settings)"));
    return;
  }
  core_->networkStarted = true;
}

std::unique_ptr<BannerView> TestAdNetwork::createBanner(const std::string& adUnitId, AdSize size,
                                                        AdPosition position) {
  return std::make_unique<TestBanner>(core_, adUnitId, size, position);
}

std::shared_ptr<InterstitialAd> TestAdNetwork::createInterstitial(const std::string& adUnitId) {
  return std::make_shared<TestFullScreenAd<InterstitialAd>>(core_, adUnitId);
}

std::shared_ptr<RewardedAd> TestAdNetwork::createRewardedAd(const std::string& adUnitId) {
  return std::make_shared<TestFullScreenAd<RewardedAd>>(core_, adUnitId);
}

}  // namespace pel::ads
