// Settings of the local test-ad service: how its ads behave. The app fills
// them from the deployment config ("testAds"); every field has a default
// that fills every load after half a second and never fails.
#pragma once

#include <string>
#include <vector>

namespace pel::ads {

struct TestAdSettings {
  // Chance in [0, 1] that a load is filled; the rest report no fill
  // (0 injects no fill on every load).
  float fillRate = 1.0f;
  // Seconds from a load or initialisation request to its report.
  float latencySeconds = 0.5f;
  // Initialisation of either platform fails (the video service reports the
  // failure; the ad network stays unstarted, so its loads fail).
  bool initFails = false;
  // Every load reports a load error instead of filling.
  bool loadFails = false;
  // Chance in [0, 1] that a show reports a show error (1: every show).
  float showFailureRate = 0.0f;
  // Seconds a rewarded ad counts down before it has been watched.
  float rewardedSeconds = 5.0f;
  // Video placements shown as rewarded ads (the others as interstitials).
  std::vector<std::string> rewardedPlacements{"Rewarded_Android"};
};

}  // namespace pel::ads
