/*
 * Acts out initialisation, loading and showing of placements and tells listeners the results.
 * Initialisation and loads decide nothing during the call; they post a report that reads the
 * settings when it falls due. show() checks at once, but its start or refusal is still posted,
 * while clicks and closing reach the listener straight from the stage. A placement needs
 * initialisation, a load and then a show, each after the report of the one before.
 */
#include "platform/ads/local/test_video_ads.h"

#include <algorithm>
#include <utility>

#include "platform/ads/local/test_ad_core.h"

namespace pel::ads {

void TestVideoAds::initialize(const std::string& gameId, bool, VideoInitListener* listener) {
  core_->postAfterLatency([this, gameId, listener = ListenerRef<VideoInitListener>(listener)] {
    // Read at report time, so settings changed during the latency decide this outcome.
    const bool fails = core_->settings.initFails || gameId.empty();
    // A later failed initialisation leaves this set, unlike networkStarted, which a failed start
    // clears.
    if (!fails) initialized_ = true;
    VideoInitListener* to = listener.get();
    if (!to) return;
    if (gameId.empty())
      to->onInitializationFailed(VideoInitError::InvalidArgument, "The game id is empty");
    else if (fails)
      to->onInitializationFailed(VideoInitError::Internal, "Initialisation failure set in the test-ad settings");
    else
      to->onInitializationComplete();
  });
}

void TestVideoAds::load(const std::string& placementId, VideoLoadListener* listener) {
  core_->postAfterLatency([this, placementId, listener = ListenerRef<VideoLoadListener>(listener)] {
    finishLoad(placementId, listener);
  });
}

void TestVideoAds::finishLoad(const std::string& placementId, const ListenerRef<VideoLoadListener>& listener) {
  auto fail = [&](VideoLoadError error, const std::string& message) {
    if (VideoLoadListener* to = listener.get()) to->onAdFailedToLoad(placementId, error, message);
  };
  if (!initialized_) return fail(VideoLoadError::NotInitialized, "The video ad service has not been initialised");
  if (placementId.empty()) return fail(VideoLoadError::InvalidArgument, "The placement id is empty");
  if (core_->settings.loadFails) return fail(VideoLoadError::Internal, "Load error set in the test-ad settings");
  if (!core_->drawFill()) return fail(VideoLoadError::NoFill, "No ad to show for placement " + placementId);
  // Recorded before the listener is looked up, so the placement counts as loaded even if the
  // listener is gone.
  loaded_.insert(placementId);
  if (VideoLoadListener* to = listener.get()) to->onAdLoaded(placementId);
}

void TestVideoAds::show(const std::string& placementId, VideoShowListener* listener) {
  const ListenerRef<VideoShowListener> ref(listener);
  if (!initialized_)
    return refuseShow(placementId, ref, VideoShowError::NotInitialized, "The video ad service has not been initialised");
  // Checked before readiness: with an ad on the screen, a placement that is not loaded gets
  // AlreadyShowing, not NotReady.
  if (core_->stage.shown()) return refuseShow(placementId, ref, VideoShowError::AlreadyShowing, "Another ad is on the screen");
  if (!isLoaded(placementId))
    return refuseShow(placementId, ref, VideoShowError::NotReady, "Placement " + placementId + " is not loaded");
  if (core_->drawShowFailure())
    return refuseShow(placementId, ref, VideoShowError::Internal, "Show error set in the test-ad settings");

  // One load pays for one show. A refused show returns above and leaves the placement loaded.
  loaded_.erase(placementId);
  FullScreenAd ad;
  ad.unitId = placementId;
  // Otherwise the struct's defaults stand: an interstitial with a countdown of 0, which counts as
  // watched at once, so closing it reports Completed.
  if (isRewarded(placementId)) {
    ad.kind = FullScreenAd::Kind::Rewarded;
    ad.watchSeconds = core_->settings.rewardedSeconds;
  }
  ad.clicked = [placementId, ref] {
    if (VideoShowListener* to = ref.get()) to->onShowClicked(placementId);
  };
  // No earned callback is set; the listener learns of a full watch only from Completed, once the
  // ad is closed.
  ad.closed = [placementId, ref](bool watched) {
    if (VideoShowListener* to = ref.get())
      to->onShowCompleted(placementId, watched ? ShowCompletion::Completed : ShowCompletion::Skipped);
  };
  core_->stage.present(std::move(ad), core_->now());
  core_->post(0.0f, [placementId, ref] {
    if (VideoShowListener* to = ref.get()) to->onShowStarted(placementId);
  });
}

void TestVideoAds::refuseShow(const std::string& placementId, const ListenerRef<VideoShowListener>& listener,
                              VideoShowError error, std::string message) {
  core_->post(0.0f, [placementId, listener, error, message = std::move(message)] {
    if (VideoShowListener* to = listener.get()) to->onShowFailed(placementId, error, message);
  });
}

bool TestVideoAds::isRewarded(const std::string& placementId) const {
  const auto& rewarded = core_->settings.rewardedPlacements;
  return std::find(rewarded.begin(), rewarded.end(), placementId) != rewarded.end();
}

}  // namespace pel::ads
