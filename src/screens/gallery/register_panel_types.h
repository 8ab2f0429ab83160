// Registers the gallery folder's small panels by name, so screen layouts
// can hold them. Safe to call more than once.
#pragma once

void registerGalleryPanelTypes();
