// The scratch screen's log codes (see platform/log/log.h). The detail names
// the component and field, the file, or the object concerned.
#pragma once

#include "platform/log/log.h"

// Keeps the scratch screen's error codes and their texts in one list, so that a code and its
// message cannot drift apart. The list is a macro that applies X to each pair of name and text,
// and PEL_LOG_CODES below turns it into codes. The components then pass such a code to log::error,
// mostly with a path or field name as the detail. Every entry but the last must end in a
// backslash, as the macro stops at the first line without one.
#define PEL_SCRATCH_SCREEN_LOG(X)                                                         \
  X(kFieldNotSet, "a field its layout must set is not set")                               \
  X(kFolderNotMade, "a folder could not be made")                                         \
  X(kNotWritten, "a file could not be written")                                           \
  X(kNotRead, "a file could not be read")                                                 \
  X(kSaveDataNotWritten, "the item save data could not be written; the state file is left as it was") \
  X(kStateNotReadBack, "the scratched state could not be read back")                      \
  X(kStateNotUsable, "not a valid PNG of at most the mask's size; the card is left as it is") \
  X(kNothingToExport, "no card or no pattern to export")                                  \
  X(kArtworkNotDrawn, "the artwork could not be drawn")                                   \
  X(kNothingForTile, "no card, cover or pattern to draw the tile picture from")           \
  X(kTileNotReadBack, "the tile picture could not be read back")                          \
  X(kSoundUnusable, "the sound is not a 16-bit PCM WAV file at 48 kHz")                   \
  X(kNoSound, "no scratching sound")                                                      \
  X(kNoCameraForShare, "no main camera shows the card; the whole screen is shared")       \
  X(kNoStateForStrokes, "no saved state to keep the strokes beside")                      \
  X(kStrokesIgnored, "the strokes cannot be read and are ignored")

namespace pel::scratch_screen_log {
// The list is handed over by its bare name, without arguments, so PEL_LOG_CODES can apply it with
// an X of its own. Standing inside this namespace, the codes are reached as
// scratch_screen_log::kNotWritten.
PEL_LOG_CODES("scratch screen", PEL_SCRATCH_SCREEN_LOG)
}  // namespace pel::scratch_screen_log
