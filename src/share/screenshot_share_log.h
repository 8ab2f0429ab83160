// The screenshot share's log codes (see platform/log/log.h). The detail
// names the file.
#pragma once

#include "platform/log/log.h"

#define PEL_SCREENSHOT_SHARE_LOG(X) \
  X(kOldScreenshotNotDeleted, "the old screenshot cannot be deleted")

namespace pel::screenshot_share_log {
PEL_LOG_CODES("screenshot share", PEL_SCREENSHOT_SHARE_LOG)
}  // namespace pel::screenshot_share_log
