// Whole-file reads and writes, folder creation, deletion and existence tests.
//
// Every operation reports failure by returning false (no exceptions, no
// partial results: an output argument is untouched on failure). Paths are
// plain file-system paths; nothing here interprets them further.
//
// Only regular files are read or written: a path that names a FIFO, a device
// or a folder (directly or through a symbolic link) is refused at once with an
// error line, never waited on. Files are created readable and writable by the
// owner only (0600) and folders private to the owner (0700), as app data is.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pel::files {

bool readText(const std::string& path, std::string& text);
bool readBytes(const std::string& path, std::vector<std::uint8_t>& bytes);

// Plain writes: create or truncate the file and write it whole.
bool writeText(const std::string& path, std::string_view text);
bool writeBytes(const std::string& path, std::span<const std::uint8_t> bytes);

// Replaces the file so that a crash leaves either the old or the new content:
// writes a temporary file in the same folder (a unique name, created
// exclusively, so no link planted there is followed), flushes it to disk and
// renames it over `path`. The temporary file is removed on failure.
bool replaceAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
bool replaceAtomically(const std::string& path, std::string_view text);

// Writes `bytes` to a new file at `path` and flushes it to disk: whatever was
// at `path` (a file or a link) is removed first, the file is created
// exclusively, and it is removed again when any step fails.
bool writeNewDurably(const std::string& path, std::span<const std::uint8_t> bytes);
// Flushes the folder holding `path`, so a rename into it survives a crash.
void syncFolderOf(const std::string& path);

// True for the names replaceAtomically gives its temporary files.
bool isTemporaryName(std::string_view fileName);
// Removes every temporary file left by replaceAtomically in `folder` and its
// subfolders (a crash can leave them); returns how many were removed. Meant
// for start-up, before anything else writes.
int removeTemporaries(const std::string& folder);

// Creates the folder and any missing parents; true when it exists afterwards.
bool createFolder(const std::string& path);
// Deletes a file; false when it did not exist or could not be removed.
bool deleteFile(const std::string& path);
// Renames a file, replacing the target.
bool moveFile(const std::string& from, const std::string& to);
bool fileExists(const std::string& path);
bool folderExists(const std::string& path);
// True when something (a file, folder, link, FIFO ...) is at `path`.
bool pathTaken(const std::string& path);

// The steps through which a write reaches the disk, for a test that kills its
// process at one of them (crash testing). The hook runs right before each
// step; none is set in the app.
enum class Step { Write, Flush, Rename, Unlink };
using StepHook = void (*)(Step step, const std::string& path);
void setStepHook(StepHook hook);

}  // namespace pel::files
