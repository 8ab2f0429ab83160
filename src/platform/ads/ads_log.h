// The ad services' log codes, the test-ad service's among them (see
// platform/log/log.h). The detail names the ad unit or app id and the error.
#pragma once

#include "platform/log/log.h"

#define PEL_ADS_LOG(X)                                                                 \
  X(kNoAdNetwork, "no ad network installed; a call is ignored")                        \
  X(kNoVideoService, "no video ad service installed; a call is ignored")               \
  X(kTestServiceGone, "the test-ad service has shut down; a call is ignored")          \
  X(kTestNetworkNotStarted, "the test ad network could not start")                     \
  X(kTestBannerNotFilled, "a test banner was not filled")                              \
  X(kTestInterstitialRefused, "a test interstitial cannot show")                       \
  X(kTestShaderMissing, "the test ads' shader is not found")

namespace pel::ads_log {
PEL_LOG_CODES("ads", PEL_ADS_LOG)
}  // namespace pel::ads_log
