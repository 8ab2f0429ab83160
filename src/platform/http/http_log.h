// The HTTP client's log codes (see platform/log/log.h). The detail names the
// CA file where there is one.
#pragma once

#include "platform/log/log.h"

#define PEL_HTTP_LOG(X)                                                                        \
  X(kNoLibrary, "the HTTP library could not be initialised")                                   \
  X(kNoSession, "the HTTP library could not make a session")                                   \
  X(kCaFileMissing, "the CA file does not exist; servers it vouches for will fail verification") \
  X(kCaFileNotUsed, "the browser verifies servers against its own CA store; the CA file is not used")

namespace pel::http_log {
PEL_LOG_CODES("http", PEL_HTTP_LOG)
}  // namespace pel::http_log
