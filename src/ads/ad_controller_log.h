// The ad controllers' own log codes (see platform/log/log.h): the lines they
// write besides the fixed lines of their ad events, which stay uncoded. The
// detail gives the service's error and message.
#pragma once

#include "platform/log/log.h"

#define PEL_AD_CONTROLLER_LOG(X)                                                  \
  X(kVideoServiceReady, "video ad service initialization complete")               \
  X(kVideoServiceFailed, "video ad service initialization failed")                \
  X(kRewardedCompleted, "rewarded ad completed")

namespace pel::ad_controller_log {
PEL_LOG_CODES("obj_Ad", PEL_AD_CONTROLLER_LOG)
}  // namespace pel::ad_controller_log
