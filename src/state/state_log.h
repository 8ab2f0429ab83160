// The saved state's log codes: the sealed file pairs, the two save stores
// and the wall clock (see platform/log/log.h). The detail names the file, or
// says what in a file is wrong.
#pragma once

#include "platform/log/log.h"

#define PEL_STATE_LOG(X)                                                                        \
  X(kSaveFileNotWritten, "a save file cannot be written")                                       \
  X(kSaveFileNotReplaced, "a save file cannot be replaced")                                     \
  X(kInterruptedSaveFinished, "finished an interrupted save")                                   \
  X(kInterruptedSaveNotFinished, "an interrupted save cannot be finished")                      \
  X(kInterruptedSaveDiscarded, "discarded an interrupted save; the previous one stays")         \
  X(kSealedSaveWithoutKey, "a sealed save exists though its key is not set; it is loaded")      \
  X(kItemDataNotLoaded, "the item save data cannot be loaded")                                  \
  X(kUnlockDataNotLoaded, "the ad-unlock save data cannot be loaded")                           \
  X(kNoLocalTime, "the wall clock has no local time for a reading; UTC is used")

namespace pel::state_log {
PEL_LOG_CODES("state", PEL_STATE_LOG)
}  // namespace pel::state_log
