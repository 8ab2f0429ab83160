/*
 * Hands the panel classes to the Registry under fixed strings; layouts name a panel by its string,
 * so renaming a class must leave the string alone.
 */
#include "panels/register_types.h"

#include "panels/back_closes_panel.h"
#include "panels/back_key_use.h"
#include "panels/obj_msgPanel.h"
#include "panels/obj_toast.h"
#include "panels/settings_panel.h"

namespace pel {

void registerPanelTypes() {
  pel::Registry::add<obj_msgPanel>("obj_msgPanel");
  pel::Registry::add<obj_toast>("obj_toast");
  pel::Registry::add<SettingsPanel>("SettingsPanel");
  pel::Registry::add<pel::BackClosesPanel>("BackClosesPanel");
  pel::Registry::add<pel::BackKeyUse>("BackKeyUse");
}

}  // namespace pel
