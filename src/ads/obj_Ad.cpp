/*
 * Turns one request for a rewarded ad into a chain of callbacks over two services, the ad network
 * and the video ads. The request stores its action and turns the indicator on, and the event
 * handlers below carry the flow on from there. The network path ends with a reward or a close, or
 * drops into the video path when loading or showing fails. The video path needs a placement loaded
 * beforehand, so a finished initialisation starts a load, and so does each rewarded show.
 */
#include "ads/obj_Ad.h"

#include "ads/ad_controller_log.h"
#include "deployment/deployment.h"
#include "panels/obj_msgPanel.h"
#include "platform/ads/installed.h"
#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "platform/runtime/random.h"
#include "platform/runtime/resources.h"

using namespace pel::ads;

namespace {
const char* const kPreparing = "Preparing for ads";
}

// The network's unit id is fixed at construction; the video placement id is taken over only when
// the screen opens.
obj_Ad::obj_Ad() : m_adUnitId(pel::deployment().ads.rewardedUnitId) {}

void obj_Ad::describe(pel::TypeBuilder<obj_Ad>& t) {
  t.field("_androidAdUnitId", &obj_Ad::_androidAdUnitId)
      .field("m_indecator", &obj_Ad::m_indecator)
      .field("m_obj_msgPanel", &obj_Ad::m_obj_msgPanel)
      .op("InitializeAds", &obj_Ad::InitializeAds)
      .op("LoadAd", &obj_Ad::LoadAd)
      .op("ShowAd", &obj_Ad::ShowAd)
      .op("doShowAdsOvrin", &obj_Ad::doShowAdsOvrin);
}

// Loading, showing and the checks in the reports all use the id copied here, so a layout value set
// after construction still counts.
void obj_Ad::onScreenOpen() {
  _adUnitId = _androidAdUnitId;
  if (m_isInit)
    LoadAd();
  else
    InitializeAds();
}

// Success continues in onInitializationComplete, which starts the first load.
void obj_Ad::InitializeAds() { videoAds().initialize(pel::deployment().ads.videoGameId, _testMode, this); }

void obj_Ad::LoadAd() {
  pel::log::info("Loading Ad: " + _adUnitId);
  videoAds().load(_adUnitId, this);
}

void obj_Ad::ShowAd() { videoAds().show(_adUnitId, this); }

void obj_Ad::startAd(std::function<void(int)> action) {
  pel::Resources::unloadUnused();
  // There is one slot for the action: a second start replaces the action of the first.
  m_Action = std::move(action);
  // The upper bound is exclusive, so 900 to 999 make 100 of 999 values: about one request in ten
  // goes to the network.
  const int r = pel::random::range(1, 1000);
  if (m_indecator) m_indecator->setActive(true);
  if (r >= 900)
    initOvrin();
  else
    showPlaxAds();
}

// Also the fallback of the network path. When an ad is shown, the indicator stays on until a show
// report hides it.
void obj_Ad::showPlaxAds() {
  if (isAdLoaded) {
    ShowAd();
  } else if (m_obj_msgPanel) {
    m_obj_msgPanel->openPanl(kPreparing);
    hideIndicator();
  }
}

void obj_Ad::initOvrin() {
  rewardedAd = adNetwork().createRewardedAd(m_adUnitId);
  rewardedAd->loaded.subscribe(lifetime_, [this](RewardedAd& s, const AdEventArgs& e) { HandleRewardedAdLoaded(s, e); });
  rewardedAd->failedToLoad.subscribe(
      lifetime_, [this](RewardedAd& s, const AdErrorEventArgs& e) { HandleRewardedAdFailedToLoad(s, e); });
  rewardedAd->opening.subscribe(lifetime_, [this](RewardedAd& s, const AdEventArgs& e) { HandleOnAdOpened(s, e); });
  rewardedAd->failedToShow.subscribe(
      lifetime_, [this](RewardedAd& s, const AdErrorEventArgs& e) { HandleRewardedAdFailedToShow(s, e); });
  rewardedAd->userEarnedReward.subscribe(lifetime_,
                                         [this](RewardedAd& s, const Reward& e) { HandleUserEarnedReward(s, e); });
  rewardedAd->closed.subscribe(lifetime_, [this](RewardedAd& s, const AdEventArgs& e) { HandleOnAdClosed(s, e); });
  // Loading comes last, so that every handler is subscribed before an event can arrive.
  rewardedAd->loadAd(AdRequestBuilder().build());
}

void obj_Ad::doShowAdsOvrin() {
  // Layouts can call this operation by name, so it may run before any network ad exists.
  if (rewardedAd && rewardedAd->isLoaded())
    rewardedAd->show();
  else
    showPlaxAds();
}

void obj_Ad::HandleRewardedAdLoaded(RewardedAd&, const AdEventArgs&) {
  pel::log::info("HandleRewardedAdLoaded event received");
  doShowAdsOvrin();
}

void obj_Ad::HandleRewardedAdFailedToLoad(RewardedAd&, const AdErrorEventArgs& args) {
  pel::log::error("HandleRewardedAdFailedToLoad event received with message: " + args.message);
  showPlaxAds();
}

void obj_Ad::HandleOnAdOpened(RewardedAd&, const AdEventArgs&) { pel::log::info("HandleAdOpened event received"); }

void obj_Ad::HandleRewardedAdFailedToShow(RewardedAd&, const AdErrorEventArgs& args) {
  pel::log::error("HandleRewardedAdFailedToShow event received with message: " + args.message);
  showPlaxAds();
}

void obj_Ad::HandleUserEarnedReward(RewardedAd&, const Reward&) {
  pel::log::info("HandleUserEarnedReward");
  if (m_Action) m_Action(0);
  hideIndicator();
}

void obj_Ad::HandleOnAdClosed(RewardedAd&, const AdEventArgs&) {
  pel::log::info("HandleAdClosed event received");
  hideIndicator();
}

void obj_Ad::onInitializationComplete() {
  pel::log::info(pel::ad_controller_log::kVideoServiceReady);
  m_isInit = true;
  LoadAd();
}

// m_isInit stays false, so the next screen opening tries the initialisation again.
void obj_Ad::onInitializationFailed(VideoInitError error, const std::string& message) {
  pel::log::error(pel::ad_controller_log::kVideoServiceFailed, std::string(errorName(error)) + " - " + message);
}

void obj_Ad::onAdLoaded(const std::string& placementId) {
  pel::log::info("Ad Loaded: " + placementId);
  if (placementId == _adUnitId) isAdLoaded = true;
}

void obj_Ad::onAdFailedToLoad(const std::string& placementId, VideoLoadError error, const std::string& message) {
  pel::log::error("Error loading Ad Unit " + placementId + ": " + errorName(error) + " - " + message);
}

void obj_Ad::onShowFailed(const std::string& placementId, VideoShowError error, const std::string& message) {
  pel::log::error("Error showing Ad Unit " + placementId + ": " + errorName(error) + " - " + message);
  if (m_obj_msgPanel) m_obj_msgPanel->openPanl(kPreparing);
  hideIndicator();
}

void obj_Ad::onShowCompleted(const std::string& placementId, ShowCompletion state) {
  if (isAdLoaded && placementId == _adUnitId && state == ShowCompletion::Completed) {
    pel::log::info(pel::ad_controller_log::kRewardedCompleted);
    if (m_Action) m_Action(0);
    // Cleared before the reload, so that the report of the new load can set it again even if it
    // arrives during the call.
    isAdLoaded = false;
    videoAds().load(_adUnitId, this);
  }
  // Reached for every completion state, so a show that earned nothing also ends with the indicator
  // hidden.
  hideIndicator();
}

void obj_Ad::hideIndicator() {
  if (m_indecator) m_indecator->setActive(false);
}
