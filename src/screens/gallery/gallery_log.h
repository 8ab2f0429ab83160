// The start and gallery screens' log codes (see platform/log/log.h). The
// detail names the component and the field its layout left unset, or the
// tile picture that could not be read.
#pragma once

#include "platform/log/log.h"

#define PEL_GALLERY_LOG(X)                                      \
  X(kFieldNotSet, "a field its layout must set is not set") \
  X(kTilePictureUnreadable, "a tile picture cannot be read; the tile keeps its stock picture")

namespace pel::gallery_log {
PEL_LOG_CODES("gallery", PEL_GALLERY_LOG)
}  // namespace pel::gallery_log
