// Registers the panels every screen may show (obj_msgPanel) by name, so
// screen layouts can hold them. Safe to call more than once.
#pragma once

namespace pel {

void registerPanelTypes();

}  // namespace pel
