// Start-up repair of the data folder after a crash.
//
// recoverSaveFiles() runs once when the app starts, before anything reads or
// writes the data folder: it removes the temporary files that an interrupted
// atomic replacement left anywhere under the folder, and finishes or discards
// an interrupted replacement of each sealed save pair (state/sealed_pair.h),
// so every pair found afterwards is a whole old or a whole new one.
#pragma once

namespace pel {

void recoverSaveFiles();

}  // namespace pel
