/*
 * Encodes through the banded writer and decodes by one of two routes. A file that bandedHeader()
 * accepts is read in bands; anything else, or a banded file that then fails, goes through libpng's
 * simplified API. Both routes apply the caller's limits before allocating pixels and fill a local
 * buffer, so the outputs change only on success.
 */
#include "platform/render/png_codec.h"

#include <exception>
#include <optional>
#include <string>

#include <png.h>

#include "platform/log/log.h"
#include "platform/render/png_bands.h"
#include "platform/render/png_log.h"

namespace pel::png {
namespace {
// Deflate cannot shrink data by more than about 1032:1, so a header that
// promises more rows than the file could hold marks a broken file.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

std::string tooLargeText(std::uint64_t w, std::uint64_t h, const DecodeLimits& limits) {
  return std::to_string(w) + " x " + std::to_string(h) + ", limit " + std::to_string(limits.maxWidth) + " x " +
         std::to_string(limits.maxHeight) + " (" + std::to_string(limits.maxPixels) + " pixels)";
}

}  // namespace

std::vector<std::uint8_t> encodeRgba8(std::span<const std::uint8_t> rgba, int width, int height) {
  // The sign is tested first, because a negative size would turn into a huge unsigned one in the
  // product.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    log::error(png_log::kEncodeSizeMismatch, std::to_string(rgba.size()) + " bytes for " + std::to_string(width) +
                                                 " x " + std::to_string(height) + " pixels");
    return {};
  }
  std::vector<std::uint8_t> out;
  // Turns an exception that arrives here, such as a failed allocation, into the same empty result
  // as a deflate failure.
  try {
    out = writeBands(rgba, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
  } catch (const std::exception& e) {
    log::error(png_log::kEncodeFailed, e.what());
    return {};
  }
  if (out.empty()) log::error(png_log::kEncodeFailed, "in deflate");
  return out;
}

bool decodeRgba8(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& rgba, int& width, int& height,
                 const DecodeLimits& limits) {
  if (file.empty()) {
    log::error(png_log::kDecodeEmpty);
    return false;
  }
  // The app's own files decode in parallel bands; any other PNG the general way.
  if (const std::optional<BandedHeader> banded = bandedHeader(file)) {
    // In 64 bits the product of two 32-bit sizes cannot wrap; in 32 bits 65536 x 65536 would come
    // out as 0.
    const std::uint64_t w = banded->width, h = banded->height;
    if (w > limits.maxWidth || h > limits.maxHeight || w * h > limits.maxPixels) {
      log::error(png_log::kDecodeTooLarge, tooLargeText(w, h, limits));
      return false;
    }
    std::vector<std::uint8_t> pixels;
    bool read = false;
    try {
      read = readBands(file, pixels);
    } catch (const std::bad_alloc&) {
      log::error(png_log::kDecodeOutOfMemory);
      return false;
    }
    if (read) {
      rgba = std::move(pixels);
      width = static_cast<int>(w);
      height = static_cast<int>(h);
      return true;
    }
    // Damaged on the way: the general decoder names what is wrong.
  }
  png_image image{};
  // libpng wants the version set and the rest zero before the first call.
  image.version = PNG_IMAGE_VERSION;
  // Logs, releases what libpng holds and returns false, so that each exit after this point is one
  // statement.
  auto fail = [&image](const LogCode& code, const std::string& detail) {
    log::error(code, detail);
    png_image_free(&image);
    return false;
  };
  // This reads only the header; pixels are decoded in png_image_finish_read.
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
    return fail(png_log::kDecodeFailed, image.message);
  const std::uint64_t w = image.width, h = image.height;
  if (w > limits.maxWidth || h > limits.maxHeight || w * h > limits.maxPixels)
    return fail(png_log::kDecodeTooLarge, tooLargeText(w, h, limits));
  // Counts the least a row can take, a filter byte plus one bit per pixel. A 100-byte file can
  // expand to 103200 bytes; at 8192 pixels a row needs 1025, so 100 rows pass and 101 are refused.
  if (h * (1 + (w + 7) / 8) > kMaxDeflateRatio * file.size())
    return fail(png_log::kDecodeTooShort, std::to_string(file.size()) + " bytes for " + std::to_string(w) + " x " +
                                               std::to_string(h) + " pixels");
  // Must be set before the size and stride macros below, which compute from the format.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels;
  try {
    pixels.resize(PNG_IMAGE_SIZE(image));
  } catch (const std::bad_alloc&) {
    return fail(png_log::kDecodeOutOfMemory, "");
  }
  // A negative row stride stores the bottom row first.
  const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  // The first null is the background colour, not needed as the output keeps alpha; the last is the
  // colour map, used only by palette formats.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), -stride, nullptr))
    return fail(png_log::kDecodeFailed, image.message);
  rgba = std::move(pixels);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace pel::png
