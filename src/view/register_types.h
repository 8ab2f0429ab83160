// Registers the view aids under their type names for layouts: CameraZoom,
// util_MouseDown, CanvasControl, RaycastMask. Safe to call more than once.
#pragma once

namespace pel {

void registerViewTypes();

}  // namespace pel
