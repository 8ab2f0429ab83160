// The share sheet's and the link opener's log codes (see platform/log/log.h).
// The detail names the file, the folder, the link or the program.
#pragma once

#include "platform/log/log.h"

#define PEL_SHARE_LOG(X)                                                  \
  X(kPictureUnreadable, "the picture to share cannot be read")            \
  X(kOutboxNotCreated, "the outbox cannot be created")                    \
  X(kOutboxNotWritten, "the outbox cannot be written")                    \
  X(kPlaced, "a share was placed in the outbox")                          \
  X(kShareOpenerNotStarted, "the share sheet's opener cannot be started") \
  X(kOpeningLink, "opening a link")                                       \
  X(kLinkOpenerNotStarted, "the link opener cannot be started")

namespace pel::share_log {
PEL_LOG_CODES("share", PEL_SHARE_LOG)
}  // namespace pel::share_log
