// The browser shell's own log codes (see platform/log/log.h): the canvas's
// pointer events, the Web Audio device, a picture the page's file input or
// camera brought in, the preference store and the data folder in the
// browser's storage. The start-up failure the page shows (web_app.cpp's
// fail) is written uncoded: the page and the browser tests read it.
#pragma once

#include "platform/log/log.h"

#define PEL_WEB_LOG(X)                                                                \
  X(kNoPointerEvents, "the canvas takes no pointer events")                           \
  X(kNoWebAudio, "this browser has no Web Audio; playing silently")                   \
  X(kSoundRateRefused, "the browser plays sound at another rate only; playing silently") \
  X(kSoundDeviceRefused, "the browser refused a sound device; playing silently")      \
  X(kPictureToImport, "picture to import")                                            \
  X(kPictureNotImported, "picture not imported")                                      \
  X(kPreferencesNotStored, "cannot persist the preference store")                     \
  X(kAppDataFolderNotMade, "cannot make the application data folder")                 \
  X(kStorageRefused, "the browser's storage refused the data folder; the last stored save stays")

namespace pel::web_log {
PEL_LOG_CODES("web", PEL_WEB_LOG)
}  // namespace pel::web_log
