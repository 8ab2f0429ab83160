/*
 * Binds component classes to the type strings that layouts ask for. A string must stay as it is
 * when its class is renamed, or layouts that use it no longer match.
 */
#include "view/register_types.h"

#include "platform/runtime/registry.h"
#include "view/camera_zoom.h"
#include "view/canvas_control.h"
#include "view/raycast_mask.h"
#include "view/shown_with.h"
#include "view/util_MouseDown.h"
#include "view/view_fit.h"

namespace pel {

void registerViewTypes() {
  pel::Registry::add<CameraZoom>("CameraZoom");
  pel::Registry::add<util_MouseDown>("util_MouseDown");
  pel::Registry::add<CanvasControl>("CanvasControl");
  pel::Registry::add<RaycastMask>("RaycastMask");
  pel::Registry::add<pel::ShownWith>("ShownWith");
  pel::Registry::add<pel::ViewFit>("ViewFit");
}

}  // namespace pel
