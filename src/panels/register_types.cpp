#include "panels/register_types.h"

#include "panels/obj_msgPanel.h"
#include "panels/obj_toast.h"
#include "panels/settings_panel.h"

namespace pel {

void registerPanelTypes() {
  pel::Registry::add<obj_msgPanel>("obj_msgPanel");
  pel::Registry::add<obj_toast>("obj_toast");
  pel::Registry::add<SettingsPanel>("SettingsPanel");
}

}  // namespace pel
