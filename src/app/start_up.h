// Start-up steps every shell (window, headless run, browser page) takes in
// the same way.
//
// prepareDataFolder() makes the data folder (`folder`, or the default when
// ""), repairs what a crash or a closed page left half written
// (state/start_up_recovery.h) and points the preference store at it; a
// folder that cannot be made is an error line. applyConfig() puts a loaded
// configuration's deployment values and HTTP settings in force.
// openFirstScreen() opens the run's first screen now, after the app's data
// set-up (the start screen's, go_Start::setUpData) when that screen is not
// the start screen itself, so the saved records are loaded whatever screen
// comes first and nothing later writes the defaults over them.
#pragma once

#include <string>

#include "app/config.h"

namespace pel {
class Engine;
}

namespace pel::app {

void prepareDataFolder(const std::string& folder);
void applyConfig(const AppConfig& config);
bool openFirstScreen(Engine& engine, const std::string& name);

}  // namespace pel::app
