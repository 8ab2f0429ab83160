// The shell's own log codes (see platform/log/log.h): the data folder, the
// window's video driver, the recorded session, a picture file brought in
// (--import, a file dropped on the window) and the screenshots of chosen
// frames. The detail names the folder, driver or file (and a picture's size
// or why it was refused). Lines that the real
// binary's tests and the browser page read ("pelloria: ...", the first
// screen, the configuration's lines) are written uncoded.
#pragma once

#include "platform/log/log.h"

#define PEL_APP_LOG(X)                                                          \
  X(kDataFolderNotMade, "the data folder could not be made")                    \
  X(kDataFolder, "data folder")                                                 \
  X(kVideoDriver, "SDL video driver")                                           \
  X(kSessionNotWritten, "the recorded session could not be written")            \
  X(kPictureToImport, "picture to import")                                      \
  X(kPictureNotImported, "picture not imported")

#define PEL_SCREENSHOTS_LOG(X)                                                  \
  X(kFolderNotMade, "the screenshot folder could not be made")                  \
  X(kNotWritten, "a screenshot could not be written")                           \
  X(kWritten, "wrote")

namespace pel::app_log {
PEL_LOG_CODES("app", PEL_APP_LOG)
}  // namespace pel::app_log

namespace pel::screenshots_log {
PEL_LOG_CODES("screenshots", PEL_SCREENSHOTS_LOG)
}  // namespace pel::screenshots_log
