#include "ads/obj_adIS.h"

#include "platform/ads/installed.h"
#include "platform/runtime/log.h"
#include "platform/runtime/resources.h"

using namespace pel::ads;

void obj_adIS::describe(pel::TypeBuilder<obj_adIS>& t) {
  t.op("startAd", &obj_adIS::startAd).op("LoadAd", &obj_adIS::LoadAd).op("ShowAd", &obj_adIS::ShowAd);
}

void obj_adIS::startAd() {
  pel::Resources::unloadUnused();
  LoadAd();
}

void obj_adIS::LoadAd() {
  pel::log::info("Loading Ad: " + _adUnitId);
  videoAds().load(_adUnitId, this);
}

void obj_adIS::ShowAd() {
  pel::log::info("Showing Ad: " + _adUnitId);
  videoAds().show(_adUnitId, this);
}

void obj_adIS::onAdLoaded(const std::string& placementId) {
  if (placementId == _adUnitId) ShowAd();
}

void obj_adIS::onAdFailedToLoad(const std::string& placementId, VideoLoadError error, const std::string& message) {
  pel::log::error("Error loading Ad Unit: " + placementId + " - " + errorName(error) + " - " + message);
}

void obj_adIS::onShowFailed(const std::string& placementId, VideoShowError error, const std::string& message) {
  pel::log::error("Error showing Ad Unit " + placementId + ": " + errorName(error) + " - " + message);
}
