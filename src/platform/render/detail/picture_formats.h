// The format-specific halves of picture_decode.h, for its own sources only.
#pragma once

#include <cstdint>
#include <span>

#include "platform/render/picture_decode.h"

namespace pel::picture::detail {

// Decodes a JPEG (the caller checked the file size and the signature).
Decoded decodeJpeg(std::span<const std::uint8_t> file, const Limits& limits);
// The EXIF orientation (1 to 8) of a JPEG's APP1 segment; 1 when there is none.
int jpegOrientation(std::span<const std::uint8_t> file);
// Turns top-row-first pixels the way EXIF `orientation` says and stores them
// bottom row first; width and height swap for orientations 5 to 8.
void orient(Decoded& picture, int orientation);

}  // namespace pel::picture::detail
