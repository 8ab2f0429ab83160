// Whole-file reads and writes, folder creation, deletion and existence tests.
//
// Every operation reports failure by returning false (no exceptions, no
// partial results: an output argument is untouched on failure). Paths are
// plain file-system paths; nothing here interprets them further.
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
// writes a temporary file in the same folder, flushes it to disk and renames
// it over `path`. The temporary file is removed on failure.
bool replaceAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
bool replaceAtomically(const std::string& path, std::string_view text);

// Creates the folder and any missing parents; true when it exists afterwards.
bool createFolder(const std::string& path);
// Deletes a file; false when it did not exist or could not be removed.
bool deleteFile(const std::string& path);
// Renames a file, replacing the target.
bool moveFile(const std::string& from, const std::string& to);
bool fileExists(const std::string& path);
bool folderExists(const std::string& path);

}  // namespace pel::files
