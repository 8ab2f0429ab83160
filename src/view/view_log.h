// The view aids' log codes (see platform/log/log.h). The detail names the
// object whose set-up lacks a part. The hit filter's unreadable-texture line
// keeps its own fixed words (RaycastMask::kNotReadable).
#pragma once

#include "platform/log/log.h"

#define PEL_VIEW_LOG(X)                                            \
  X(kZoomWithoutCamera, "CameraZoom finds no camera")              \
  X(kShownWithoutLeader, "ShownWith has no Leader")                \
  X(kMouseDownWithoutRelay, "util_MouseDown finds no pointer relay") \
  X(kCanvasControlWithoutScaler, "CanvasControl finds no CanvasScaler") \
  X(kViewFitIncomplete, "ViewFit needs an orthographic View, a Picture and an Area")

namespace pel::view_log {
PEL_LOG_CODES("view", PEL_VIEW_LOG)
}  // namespace pel::view_log
