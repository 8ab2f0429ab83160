/*
 * Ties the message panel's class to the name that layouts use.
 */
#include "screens/gallery/register_panel_types.h"

#include "screens/gallery/obj_msgPanel.h"

void registerGalleryPanelTypes() { pel::Registry::add<obj_msgPanel>("obj_msgPanel"); }
