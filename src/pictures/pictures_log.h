// Own pictures' log codes (see platform/log/log.h). The detail names the
// file or the picture involved.
#pragma once

#include "platform/log/log.h"

#define PEL_PICTURES_LOG(X)                                                  \
  X(kFilterWithoutPicture, "the line art filter has no valid picture")       \
  X(kShaderMissing, "the line art shader is missing")                        \
  X(kIndexUnreadable, "the list of own pictures cannot be read; it is kept") \
  X(kWriteFailed, "an own picture's file could not be written")              \
  X(kRemoveFailed, "an own picture's file could not be removed")

namespace pel::pictures_log {
PEL_LOG_CODES("pictures", PEL_PICTURES_LOG)
}  // namespace pel::pictures_log
