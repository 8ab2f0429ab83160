// Readable texture: a texture with a CPU copy of its pixels, 8-bit RGBA or
// half-float RGBA. Pixels are edited on the CPU (setPixel, setRgba8,
// readPixels) and reach the GPU at apply(). Rows run bottom to top: pixel
// (0, 0) is the bottom-left corner, as everywhere in rendering.
//
// create() never returns null. Without a current context, or with a size of
// zero or beyond the driver's limit, it writes an error line and the texture
// is 0 x 0 and not valid. Calls that cannot be served (pixels of an
// unreadable texture, a read outside the source) write an error line and
// report false or a zeroed value; none of them throws.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace pel {

enum class TextureFormat { RGBA8, RGBAHalf };

class ReadableTexture final : public Texture {
 public:
  // A texture of the given size, every pixel (0, 0, 0, 0), already on the GPU.
  static std::shared_ptr<ReadableTexture> create(int width, int height, TextureFormat format = TextureFormat::RGBA8);
  // An RGBA8 texture holding `rgba8` (width * height * 4 bytes, bottom row
  // first), uploaded once, with the given sampling; with keepReadable false
  // the CPU copy is freed after the upload. The same errors as create(), and
  // a byte count that does not fit the size is an error line and a 0 x 0
  // texture that is not valid.
  static std::shared_ptr<ReadableTexture> fromRgba8(int width, int height, std::vector<std::uint8_t> rgba8,
                                                    FilterMode filter, WrapMode wrap, bool keepReadable = true);

  TextureFormat format() const { return format_; }
  bool isReadable() const override { return readable_; }

  // The pixel at (x, y), coordinates clamped to the texture; (0, 0, 0, 0)
  // when the texture is empty or not readable.
  glm::vec4 getPixel(int x, int y) const;
  // Sets one pixel (8-bit values round to the nearest step and clamp to
  // 0..1); points outside the texture are ignored.
  void setPixel(int x, int y, const glm::vec4& color);
  // Every pixel as 8-bit RGBA, bottom row first (half floats are rounded and
  // clamped); empty when not readable.
  std::vector<std::uint8_t> rgba8() const;
  // Replaces every pixel from 8-bit RGBA bytes, bottom row first; false
  // (after an error line) when the byte count is not width * height * 4.
  bool setRgba8(std::span<const std::uint8_t> pixels);
  // Resizes the CPU copy to width x height, every pixel (0, 0, 0, 0); the
  // GPU side follows at apply(). False (unchanged) for a size out of range.
  bool reinitialize(int width, int height);

  // Copies the rectangle (x, y, w, h) of the active render target (or the
  // screen when none is active; origin bottom-left) into this texture at
  // (destX, destY). Only the CPU copy changes; call apply() to upload.
  bool readPixels(int x, int y, int w, int h, int destX, int destY);
  // Uploads the CPU copy. With makeNoLongerReadable the CPU copy is freed
  // afterwards and the texture is no longer readable.
  void apply(bool makeNoLongerReadable = false);

 private:
  ReadableTexture() = default;
  std::size_t bytesPerPixel() const { return format_ == TextureFormat::RGBA8 ? 4 : 8; }
  bool allocate(int width, int height);
  void storeRgba8Row(const std::uint8_t* source, int count, std::size_t pixelIndex);
  bool checkReadable(const char* what) const;

  TextureFormat format_ = TextureFormat::RGBA8;
  std::vector<std::uint8_t> pixels_;
  bool readable_ = true;
};

}  // namespace pel
