// The mask painters' and the camera capture's log codes (see
// platform/log/log.h). The detail names the file or the object. The line
// "created " + mask name is fixed wording and stays uncoded.
#pragma once

#include "platform/log/log.h"

#define PEL_PAINTER_LOG(X)                                                                        \
  X(kNoBackground, "the painter needs a background object with a sprite")                         \
  X(kFolderNotCreated, "the painter's folder cannot be created")                                  \
  X(kMaskFileNotCreated, "the mask file cannot be created; painting goes on without it")          \
  X(kMaskFileUnreadable, "the mask file cannot be read; the mask stays as painted")               \
  X(kMaskFileNotAMask, "the mask file is not a mask of this size; it counts as an empty mask")    \
  X(kMaskFileNotWritten, "the mask file cannot be written")                                       \
  X(kCaptureUnreadable, "the camera's picture cannot be read; the next render tries again")       \
  X(kCaptureNotWritten, "the camera's picture cannot be written; the next render tries again")

namespace pel::painter_log {
PEL_LOG_CODES("painter", PEL_PAINTER_LOG)
}  // namespace pel::painter_log
