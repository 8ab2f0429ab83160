// PNG encode and decode of readable textures (the codec is png_codec.h).
//
// A half-float texture is written as 8-bit RGBA (values rounded and clamped
// to 0..1). Decoding resizes the texture to the picture's size, keeps its
// format, fills it and uploads it; on failure (one error line) the texture
// is left as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/png_codec.h"
#include "platform/render/readable_texture.h"

namespace pel::png {

// The PNG file of the texture; empty after an error line when it is not readable.
std::vector<std::uint8_t> encode(const ReadableTexture& texture);
// Decodes a PNG file into `texture`; false when the data is not a PNG.
// Pictures beyond `limits` are refused like data that is not a PNG.
bool decodeInto(std::span<const std::uint8_t> file, ReadableTexture& texture, const DecodeLimits& limits = {});
// A new RGBA8 texture of the picture's size, or null when the data is not a
// PNG or the picture is beyond `limits`.
std::shared_ptr<ReadableTexture> decodeTexture(std::span<const std::uint8_t> file,
                                               const DecodeLimits& limits = {});

}  // namespace pel::png
