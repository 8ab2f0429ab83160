#include "view/register_types.h"

#include "platform/runtime/registry.h"
#include "view/CameraZoom.h"
#include "view/CanvasControl.h"
#include "view/RaycastMask.h"
#include "view/util_MouseDown.h"

void registerViewTypes() {
  pel::Registry::add<CameraZoom>("CameraZoom");
  pel::Registry::add<util_MouseDown>("util_MouseDown");
  pel::Registry::add<CanvasControl>("CanvasControl");
  pel::Registry::add<RaycastMask>("RaycastMask");
}
