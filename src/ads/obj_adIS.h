// obj_adIS: interstitials of the video ad service, a component of the
// scratch screen.
//
// startAd() frees unreferenced resources and loads the placement
// "Interstitial_Android"; every load report for that placement shows it at
// once; reports for other placements are ignored. Failures are only logged;
// nothing is reported back to the caller. The reports go to a listener of
// the placement that lives for the whole run, not to the component: a load
// that completes after the screen was left still shows its ad (as the ad
// network's interstitial does), and no report reaches a destroyed component.
#pragma once

#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class obj_adIS : public pel::Component {
 public:
  // The placement id; fixed, not a layout setting.
  std::string _adUnitId = "Interstitial_Android";

  static void describe(pel::TypeBuilder<obj_adIS>& t);

  void startAd();
  void LoadAd();
  void ShowAd();
};
