// Registers the mask painter's components under their type names, so
// layouts can describe them: obj_paintable, paintable, capcamera and the
// painter screens' controller obj_paintScreen. Safe to call more than once.
#pragma once

namespace pel {

void registerPainterTypes();

}  // namespace pel
