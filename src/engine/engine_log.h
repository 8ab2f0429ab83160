// The scratch engine's log codes (see platform/log/log.h). The detail names
// the object or the recording and what is wrong. The card set-up's lines
// whose words are fixed ("ScratchCard is null!", "Can't find ...") are
// written as they are, uncoded.
#pragma once

#include "platform/log/log.h"

#define PEL_ENGINE_LOG(X)                                                                   \
  X(kProgressWithoutCard, "EraseProgress has no Card")                                      \
  X(kManagerShaderMissing, "a ScratchCardManager shader is not set")                        \
  X(kManagerWithoutSurface, "ScratchCardManager has no surface object for its render type") \
  X(kCardWithoutSurface, "ScratchCard has no Surface")                                      \
  X(kSurfaceWithoutMainTexture, "the surface's material has no main texture")               \
  X(kSurfaceWithoutSize, "neither a renderer nor a UI rectangle was found")                 \
  X(kNoMaskToRead, "ScratchCard has no mask to read")                                       \
  X(kBrushWithoutPicture, "the brush material has no brush picture")                        \
  X(kRecordingFull, "the stroke recording is full; later strokes are not kept")             \
  X(kRecordingMalformed, "a stroke recording cannot be read; its strokes are ignored")

namespace pel::engine_log {
PEL_LOG_CODES("engine", PEL_ENGINE_LOG)
}  // namespace pel::engine_log
