/*
 * Adds both panel components to the registry under the names layouts use.
 */
#include "panels/register_types.h"

#include "panels/obj_msgPanel.h"
#include "panels/obj_toast.h"

namespace pel {

void registerPanelTypes() {
  pel::Registry::add<obj_msgPanel>("obj_msgPanel");
  pel::Registry::add<obj_toast>("obj_toast");
}

}  // namespace pel
