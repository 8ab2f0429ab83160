// The recorded sessions' log codes (see platform/log/log.h). The detail
// names the file, or the line and what is wrong with it.
#pragma once

#include "platform/log/log.h"

#define PEL_INPUT_LOG(X)                                         \
  X(kSessionHeader, "the session text has no session header")    \
  X(kSessionLine, "a session line cannot be read")               \
  X(kSessionEmpty, "the session text is empty")                  \
  X(kSessionNotWritten, "the session file cannot be written")    \
  X(kSessionUnreadable, "the session file cannot be read")

namespace pel::input_log {
PEL_LOG_CODES("input", PEL_INPUT_LOG)
}  // namespace pel::input_log
