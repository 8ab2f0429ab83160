#include "panels/register_types.h"

#include "panels/obj_msgPanel.h"

void registerPanelTypes() { pel::Registry::add<obj_msgPanel>("obj_msgPanel"); }
