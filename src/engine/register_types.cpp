/*
 * Ties each component class to the string name under which the registry can find it, in one call.
 */
#include "engine/register_types.h"

#include "engine/erase_progress.h"
#include "engine/scratch_card.h"
#include "engine/scratch_card_manager.h"

namespace pel {

void registerEngineTypes() {
  pel::Registry::add<ScratchCard>("ScratchCard");
  pel::Registry::add<EraseProgress>("EraseProgress");
  pel::Registry::add<ScratchCardManager>("ScratchCardManager");
}

}  // namespace pel
