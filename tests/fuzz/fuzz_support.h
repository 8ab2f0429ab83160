// Shared set-up of the save-data fuzzers: a temporary data folder (in memory
// when /dev/shm is there) removed at exit, a silent debug log, and the split
// of one fuzz input into the two files of a pair.
//
// Input layout: byte 0 holds flags (bit 0: write the check file, bit 1: write
// the data file); the remaining bytes are the check file's text, a NUL byte,
// then the data file's text. Without a NUL the check text is empty.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"

namespace fuzz {

inline std::string& tempFolder() {
  static std::string folder;
  return folder;
}

inline void removeTempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(tempFolder(), ec);
}

// Points the data folder at a fresh temporary folder; aborts when none can be made.
inline void setUp() {
  pel::log::setEcho(false);
  std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/pelloria-fuzz-XXXXXX"
                                                                   : "/tmp/pelloria-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  tempFolder() = pattern;
  pel::paths::setDataFolder(pattern);
  std::atexit(&removeTempFolder);
}

// Writes (or removes) the two files of a pair from one fuzz input.
inline void writePair(const std::uint8_t* bytes, std::size_t size, const std::string& checkPath,
                      const std::string& dataPath) {
  const std::uint8_t flags = size > 0 ? bytes[0] : 0;
  const std::string_view rest(reinterpret_cast<const char*>(bytes) + (size > 0 ? 1 : 0),
                              size > 0 ? size - 1 : 0);
  const auto nul = rest.find('\0');
  const std::string_view check = nul == std::string_view::npos ? std::string_view{} : rest.substr(0, nul);
  const std::string_view data = nul == std::string_view::npos ? rest : rest.substr(nul + 1);
  std::error_code ec;
  std::filesystem::remove(checkPath, ec);
  std::filesystem::remove(dataPath, ec);
  if (flags & 1) pel::files::writeText(checkPath, check);
  if (flags & 2) pel::files::writeText(dataPath, data);
}

}  // namespace fuzz
