// The digest's log codes (see platform/log/log.h).
#pragma once

#include "platform/log/log.h"

#define PEL_CODEC_LOG(X) X(kMd5Unavailable, "the MD5 digest is not available")

namespace pel::codec_log {
PEL_LOG_CODES("md5", PEL_CODEC_LOG)
}  // namespace pel::codec_log
