// The film encoder's log codes (see platform/log/log.h). The detail names the
// file or what the encoder library said.
#pragma once

#include "platform/log/log.h"

#define PEL_VIDEO_LOG(X)                                              \
  X(kBadSize, "a film needs a positive, even width and height")        \
  X(kNoEncoder, "no film encoder can be opened")                        \
  X(kNotCreated, "the film file cannot be created")                     \
  X(kFrameRefused, "a frame of the film could not be encoded")          \
  X(kNotFinished, "the film could not be finished")

namespace pel::video_log {
PEL_LOG_CODES("video", PEL_VIDEO_LOG)
}  // namespace pel::video_log
