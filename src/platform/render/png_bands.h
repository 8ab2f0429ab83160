// Banded PNG: the app's own fast way to write and read 8-bit RGBA PNG files,
// used by png_codec.h.
//
// The picture is cut into horizontal bands of rows, each filtered and
// deflated on its own thread; the bands join into one zlib stream (each band
// but the last ends on a full flush, so none refers back into another, and
// each band's first row is unfiltered). The file is a standard PNG that any
// decoder reads. An ancillary, private chunk "bnDS" before the image data
// lists each band's first row and the offset, length and Adler-32 of its
// deflate data, so readBands() inflates and unfilters the bands in parallel.
// Decoders that do not know the chunk skip it.
//
// Pixels are bottom row first, as in png_codec.h.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pel::png {

struct BandedHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The PNG file of width x height pixels in bands; empty when deflate fails.
// `bands` 0 picks a count from the machine's cores and the picture's height.
std::vector<std::uint8_t> writeBands(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                                     unsigned bands = 0);
// The size of a file that writeBands wrote, or none for any other file
// (another encoder's, a damaged one, a layout this reader does not take):
// the caller then decodes it the general way.
std::optional<BandedHeader> bandedHeader(std::span<const std::uint8_t> file);
// Decodes a file that bandedHeader() accepted into `rgba` (resized to
// width * height * 4); false when the data proves damaged on the way
// (a checksum, a band's length), with `rgba` then unspecified.
bool readBands(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& rgba);

}  // namespace pel::png
