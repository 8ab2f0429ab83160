// Registers the scratch engine's components under their type names with
// their layout fields and operations, so screen layouts can create and
// configure them: ScratchCard, EraseProgress, ScratchCardManager. Safe to
// call more than once.
#pragma once

namespace pel {

void registerEngineTypes();

}  // namespace pel
