// The pelloria program: parses the command line (app/options.h), points the
// data folder and the preference store at the chosen folder, loads the
// configuration (app/config.h) into the deployment values, registers every
// component type, creates the window or the headless context, opens the
// first screen and runs the frame loop. At a normal end it writes the
// recorded session and persists the preference store.
//
// Every failure is one error line and an exit code:
#pragma once

namespace pel::app {

enum ExitCode : int {
  kExitOk = 0,
  kExitRunFailed = 1,       // the first screen did not open, a file could not be read or written
  kExitBadCommandLine = 2,
  kExitConfigProblems = 3,  // the run finished, but with defaults for faulty configuration
  kExitNoDisplay = 4,       // no display for the window; the line says how to run headless
  kExitNoContext = 5,       // no OpenGL ES 3 context
};

int run(int argc, char** argv);

}  // namespace pel::app
