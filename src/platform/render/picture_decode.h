// Decoding of pictures the player brings in (photos, drawings, screenshots):
// PNG through the PNG codec, JPEG through libjpeg-turbo. Desktop only; the
// browser build hands over pixels its own decoder made.
//
// The result is 8-bit RGBA, bottom row first, turned the way up its EXIF
// orientation says (phone cameras store portraits sideways). Every refusal is
// a fault, never a crash or a partial result:
//  - limits are checked before any pixel memory is taken: the file's size,
//    then the picture's size from its header (a tiny file promising
//    30,000 x 30,000 pixels costs nothing);
//  - a JPEG larger than maxDecodedPixels is decoded scaled down by 1/2, 1/4
//    or 1/8 (libjpeg-turbo does that while decoding), a PNG that large is
//    refused, so the pixels held never pass maxDecodedPixels;
//  - animated PNGs, CMYK JPEGs and pictures of more than 8 bits a channel
//    are refused by name, not decoded into something that looks wrong;
//  - data that is neither format, or is damaged or cut short, is refused
//    (a JPEG's warnings count as damage: a truncated photo is not half grey).
// faultText (picture_fault.h) gives the player's message for each fault.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/render/picture_fault.h"

namespace pel::picture {


struct Limits {
  std::uint64_t maxFileBytes = 50ull * 1024 * 1024;
  // What the header may promise.
  std::uint64_t maxPixels = 100'000'000;
  std::uint32_t maxSide = 20'000;
  // What is kept after decoding (64 MiB of RGBA).
  std::uint64_t maxDecodedPixels = 4096ull * 4096ull;
};

struct Decoded {
  Fault fault = Fault::None;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, bottom row first
  bool ok() const { return fault == Fault::None; }
  static Decoded refused(Fault why) {
    Decoded d;
    d.fault = why;
    return d;
  }
};

// Decodes a PNG or JPEG file held in memory.
Decoded decode(std::span<const std::uint8_t> file, const Limits& limits = {});
// Reads the file at `path` (its size checked before a byte is read) and decodes it.
Decoded decodeFile(const std::string& path, const Limits& limits = {});

}  // namespace pel::picture
