// Storage's log codes, files and the preference store (see
// platform/log/log.h). The detail names the file.
#pragma once

#include "platform/log/log.h"

#define PEL_STORAGE_LOG(X)                                                        \
  X(kNotARegularFile, "not a regular file")                                      \
  X(kCrashLeftoversRemoved, "removed temporary files left by a crash")           \
  X(kPreferencesDamaged, "the preference file is damaged; moved aside")          \
  X(kPreferencesRestored, "restored the last good copy of the preferences")      \
  X(kPreferencesLost, "no good copy of the preferences to restore; starting empty") \
  X(kPreferencesNotWritten, "the preferences cannot be written")

namespace pel::storage_log {
PEL_LOG_CODES("storage", PEL_STORAGE_LOG)
}  // namespace pel::storage_log
