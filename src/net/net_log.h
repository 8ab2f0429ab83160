// The registration client's log codes (see platform/log/log.h). The detail
// says what in the reply could not be read.
#pragma once

#include "platform/log/log.h"

#define PEL_NET_LOG(X)                                                              \
  X(kNoCallback, "PostUUData needs a callback; nothing sent")                       \
  X(kReplyUnreadable, "the server's reply could not be read")                       \
  X(kIdNotStored, "the device id could not be stored in the preference store")       \
  X(kUnknownIdNotDropped, "the id the server does not know could not be dropped from the preference store")

namespace pel::net_log {
PEL_LOG_CODES("util_Net", PEL_NET_LOG)
}  // namespace pel::net_log
