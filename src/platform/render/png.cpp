/*
 * Connects the pixel codec to readable textures: it checks readability, passes pixel arrays across
 * and uploads the decoded result.
 */
#include "platform/render/png.h"

#include "platform/render/render_log.h"
#include "platform/render/png_codec.h"

namespace pel::png {

std::vector<std::uint8_t> encode(const ReadableTexture& texture) {
  if (!texture.isReadable()) {
    log::error(render_log::kTextureNotReadable, "PNG encode");
    return {};
  }
  return encodeRgba8(texture.rgba8(), texture.width(), texture.height());
}

bool decodeInto(std::span<const std::uint8_t> file, ReadableTexture& texture, const DecodeLimits& limits) {
  if (!texture.isReadable()) {
    log::error(render_log::kTextureNotReadable, "PNG decode");
    return false;
  }
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  // Decoding goes into local variables first, so a bad file leaves the texture alone.
  if (!decodeRgba8(file, rgba, width, height, limits)) return false;
  // The resize must come first, because setRgba8 compares the byte count with the texture's
  // current size.
  if (!texture.reinitialize(width, height) || !texture.setRgba8(rgba)) return false;
  texture.apply();
  return true;
}

std::shared_ptr<ReadableTexture> decodeTexture(std::span<const std::uint8_t> file, const DecodeLimits& limits) {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  if (!decodeRgba8(file, rgba, width, height, limits)) return nullptr;
  std::shared_ptr<ReadableTexture> texture =
      ReadableTexture::fromRgba8(width, height, std::move(rgba), FilterMode::Bilinear, WrapMode::Clamp);
  // fromRgba8 returns a texture object even when it fails, but then without setting its size, so
  // the width tells the two apart.
  if (texture->width() != width) return nullptr;
  return texture;
}

}  // namespace pel::png
