// Start-up steps every shell (window, headless run, browser page) takes in
// the same way.
//
// prepareDataFolder() makes the data folder (`folder`, or the default when
// ""), repairs what a crash or a closed page left half written
// (state/start_up_recovery.h) and points the preference store at it; a
// folder that cannot be made is an error line. applyConfig() puts a loaded
// configuration's deployment values and HTTP settings in force.
#pragma once

#include <string>

#include "app/config.h"

namespace pel::app {

void prepareDataFolder(const std::string& folder);
void applyConfig(const AppConfig& config);

}  // namespace pel::app
