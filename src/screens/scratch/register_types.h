// Registers the scratch screen's components under their type names, with
// their layout fields and operations, so the layout "S_fingerEdit" can hold
// them: obj_ScratchUI, obj_ScratchUISystem, obj_saveKakuninnPanel,
// obj_loadKakuninnPanel, obj_selectPtnPanel, obj_ptnItemPanel. Safe to call
// more than once.
#pragma once

namespace pel {

void registerScratchScreenTypes();

}  // namespace pel
