// Internal to platform/storage: makes the changes of the data folder reach
// the storage that outlives the app.
//
// files::syncFolderOf (the last step of every durable write, atomic
// replacement and sealed pair) calls it after flushing the folder. On a POSIX
// file system that flush was all it takes, so the desktop build's
// persistChanges() has nothing left to do; in the browser the data folder
// lives in memory and this starts a copy of it into IndexedDB
// (web/durable_idbfs.cpp).
#pragma once

namespace pel::files::detail {

void persistChanges();

}  // namespace pel::files::detail
