/*
 * Adds the painter components to the shared registry; the strings are lookup names, so renaming
 * one breaks layouts that still use the old name.
 */
#include "painter/register_types.h"

#include "painter/capcamera.h"
#include "painter/obj_paintScreen.h"
#include "painter/obj_paintable.h"
#include "painter/paintable.h"
#include "platform/runtime/registry.h"

namespace pel {

void registerPainterTypes() {
  pel::Registry::add<obj_paintable>("obj_paintable");
  pel::Registry::add<paintable>("paintable");
  pel::Registry::add<capcamera>("capcamera");
  pel::Registry::add<obj_paintScreen>("obj_paintScreen");
}

}  // namespace pel
