// The retained UI's log codes (see platform/log/log.h). The detail names the
// object, the font file or the shader.
#pragma once

#include "platform/log/log.h"

#define PEL_UI_LOG(X)                                                              \
  X(kShaderMissing, "a UI shader is not found")                                    \
  X(kGraphicWithoutRect, "a graphic without a RectTransform is not drawn")         \
  X(kCanvasWithoutRect, "a canvas has no RectTransform")                           \
  X(kFontEngineUnavailable, "the font engine cannot start")                        \
  X(kFontUnreadable, "the font cannot be opened")

namespace pel::ui_log {
PEL_LOG_CODES("ui", PEL_UI_LOG)
}  // namespace pel::ui_log
