// Registers the component types of every subsystem the app is built from,
// and the shell's own (app_TestCard), so screen layouts can name them.
#pragma once

namespace pel::app {

void registerAllTypes();

}  // namespace pel::app
