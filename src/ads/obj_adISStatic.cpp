/*
 * Requests an interstitial from the ad network and shows it from its loaded event. Both entry
 * points go through firstUse, so the ad unit id is set whichever is called first. Everything runs
 * on the one static interstitial, which each start replaces.
 */
#include "ads/obj_adISStatic.h"

#include "deployment/deployment.h"
#include "platform/ads/installed.h"
#include "platform/log/log.h"
#include "platform/runtime/resources.h"

using namespace pel::ads;

// The id is copied once; a deployment value changed after that no longer reaches m_adUnitId.
void obj_adISStatic::firstUse() {
  static bool used = false;
  if (used) return;
  used = true;
  m_adUnitId = pel::deployment().ads.interstitialUnitId;
}

void obj_adISStatic::startAd() {
  firstUse();
  pel::Resources::unloadUnused();
  initOvrin();
}

void obj_adISStatic::initOvrin() {
  firstUse();
  interstitial = adNetwork().createInterstitial(m_adUnitId);
  // The handlers are subscribed before loadAd, so an event raised during that call would still
  // find them.
  interstitial->loaded.subscribe(&obj_adISStatic::HandleOnAdLoaded);
  interstitial->failedToLoad.subscribe(&obj_adISStatic::HandleOnAdFailedToLoad);
  interstitial->opening.subscribe(&obj_adISStatic::HandleOnAdOpened);
  interstitial->closed.subscribe(&obj_adISStatic::HandleOnAdClosed);
  interstitial->leavingApplication.subscribe(&obj_adISStatic::HandleOnAdLeavingApplication);
  interstitial->loadAd(AdRequestBuilder().tagForChildDirectedTreatment(true).build());
}

void obj_adISStatic::HandleOnAdLoaded(InterstitialAd&, const AdEventArgs&) {
  pel::log::info("HandleAdLoaded event received");
  // Asks the stored interstitial rather than the sender, since the event may come from an earlier
  // start.
  if (interstitial && interstitial->isLoaded()) interstitial->show();
}

void obj_adISStatic::HandleOnAdFailedToLoad(InterstitialAd&, const AdErrorEventArgs& args) {
  pel::log::error("HandleFailedToReceiveAd event received with message: " + args.message);
}

void obj_adISStatic::HandleOnAdOpened(InterstitialAd&, const AdEventArgs&) {
  pel::log::info("HandleAdOpened event received");
}

void obj_adISStatic::HandleOnAdClosed(InterstitialAd&, const AdEventArgs&) {
  pel::log::info("HandleAdClosed event received");
}

void obj_adISStatic::HandleOnAdLeavingApplication(InterstitialAd&, const AdEventArgs&) {
  pel::log::info("HandleAdLeavingApplication event received");
}
