// Writes 8-bit RGBA pictures as PNG files (and other generated files whole). The output depends only on the
// pixels: fixed zlib level, fixed filter choice, and no time or text chunks,
// so the same pixels always give the same bytes. Missing parent folders are
// created.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// Writes `rgba` (width × height × 4 bytes, rows top to bottom) to `path`.
// Returns false and sets `error` when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

// Writes the import file that gives a sprite a nine-slice border of `border`
// pixels on every side.
bool writeSliceImport(const std::string& path, int border, std::string& error);

// Writes `bytes` as the whole file at `path` (missing parents created).
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace content
