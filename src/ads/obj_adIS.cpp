/*
 * Loads and shows interstitials through the video ad service. The component hands its placement id
 * to the service together with a listener looked up by that id. A load report comes back to the
 * listener, which goes through the same show function as the component's own ShowAd, so both ways
 * log and report alike.
 */
#include "ads/obj_adIS.h"

#include <map>
#include <memory>

#include "platform/ads/installed.h"
#include "platform/ads/video_ads.h"
#include "platform/log/log.h"
#include "platform/runtime/resources.h"

using namespace pel::ads;

namespace {

// Declared ahead because PlacementReports calls it, while its body needs reportsOf and with it the
// complete class.
void show(const std::string& placementId);

// What the app does with the reports of one interstitial placement: a load
// of it shows it, failures are logged.
class PlacementReports final : public VideoLoadListener, public VideoShowListener {
 public:
  explicit PlacementReports(std::string placementId) : placementId_(std::move(placementId)) {}

  void onAdLoaded(const std::string& placementId) override {
    if (placementId == placementId_) show(placementId_);
  }
  void onAdFailedToLoad(const std::string& placementId, VideoLoadError error, const std::string& message) override {
    pel::log::error("Error loading Ad Unit: " + placementId + " - " + errorName(error) + " - " + message);
  }
  void onShowFailed(const std::string& placementId, VideoShowError error, const std::string& message) override {
    pel::log::error("Error showing Ad Unit " + placementId + ": " + errorName(error) + " - " + message);
  }
  void onShowStarted(const std::string&) override {}
  void onShowClicked(const std::string&) override {}
  void onShowCompleted(const std::string&, ShowCompletion) override {}

 private:
  std::string placementId_;
};

PlacementReports& reportsOf(const std::string& placementId) {
  static std::map<std::string, std::unique_ptr<PlacementReports>> all;
  // An id seen for the first time gets a null entry here, which the next line fills. Entries are
  // not erased and each listener has its own allocation, so pointers given to the service stay
  // valid while the map grows.
  std::unique_ptr<PlacementReports>& reports = all[placementId];
  if (!reports) reports = std::make_unique<PlacementReports>(placementId);
  return *reports;
}

void show(const std::string& placementId) {
  pel::log::info("Showing Ad: " + placementId);
  videoAds().show(placementId, &reportsOf(placementId));
}

}  // namespace

void obj_adIS::describe(pel::TypeBuilder<obj_adIS>& t) {
  t.op("startAd", &obj_adIS::startAd).op("LoadAd", &obj_adIS::LoadAd).op("ShowAd", &obj_adIS::ShowAd);
}

void obj_adIS::startAd() {
  pel::Resources::unloadUnused();
  LoadAd();
}

void obj_adIS::LoadAd() {
  pel::log::info("Loading Ad: " + _adUnitId);
  videoAds().load(_adUnitId, &reportsOf(_adUnitId));
}

void obj_adIS::ShowAd() { show(_adUnitId); }
