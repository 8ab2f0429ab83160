// The start and gallery screens' log codes (see platform/log/log.h). The
// detail names the component and the field its layout left unset.
#pragma once

#include "platform/log/log.h"

#define PEL_GALLERY_LOG(X) X(kFieldNotSet, "a field its layout must set is not set")

namespace pel::gallery_log {
PEL_LOG_CODES("gallery", PEL_GALLERY_LOG)
}  // namespace pel::gallery_log
