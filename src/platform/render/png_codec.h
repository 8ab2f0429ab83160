// PNG codec on plain pixel arrays (no GPU needed, so tools can use it too).
//
// Pixels are 8-bit RGBA with the bottom row first, as textures store them;
// the file holds the top row first, so a picture keeps its way up. Every
// file written is a standard 8-bit RGBA PNG, deflated in bands on several
// threads (png_bands.h: zlib level 1, run-length strategy, each row unfiltered
// or "up", whichever leaves fewer runs; fast and small for masks, see
// bench/png and bench/goals); such files also decode in parallel bands. The
// browser build's codec (web/png_codec_stb.cpp, on the stb headers) writes
// standard files with stb's own filters at a low deflate level and reads
// every file, banded ones too, the general way.
// Decoding accepts any standard PNG (grey, palette, 16-bit, transparency
// chunk) and converts it to 8-bit RGBA (interlaced files too). Data that is
// not a complete, intact PNG (garbage, truncated, bad checksums) or that is
// larger than the caller's limits decodes to false after one error line, with
// the outputs untouched. The limits are checked on the header, before any
// pixel memory is taken, so a tiny file promising a huge picture costs nothing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pel::png {

// The largest picture a caller can use. The default suits any picture the app
// shows (a 4096 x 4096 RGBA picture is 64 MiB).
struct DecodeLimits {
  std::uint32_t maxWidth = 8192;
  std::uint32_t maxHeight = 8192;
  std::uint64_t maxPixels = 4096ull * 4096ull;
};

// The PNG file of width x height pixels; empty after an error line when the
// pixel count does not match or the encoder fails.
std::vector<std::uint8_t> encodeRgba8(std::span<const std::uint8_t> rgba, int width, int height);
// Decodes a PNG file into 8-bit RGBA pixels, bottom row first.
bool decodeRgba8(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& rgba, int& width, int& height,
                 const DecodeLimits& limits = {});

}  // namespace pel::png
