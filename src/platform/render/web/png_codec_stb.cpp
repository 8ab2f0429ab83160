// The PNG codec on the stb headers, for the browser build (no libpng there).
//
// stb_image decodes every standard PNG but trusts the file's structure, so
// decoding first walks the chunks: signature, IHDR first, every chunk's CRC,
// IEND at the end, then the caller's limits and the length check of the
// desktop codec, all before any pixel memory is taken.
// stb_image_write encodes with its own deflate, at a low level because masks
// are saved while the user waits.
#include <array>
#include <cstring>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include "platform/render/png_codec.h"
#include "platform/codec/crc32.h"
#include "platform/log/log.h"
#include "platform/render/png_log.h"

namespace pel::png {
namespace {
// Deflate cannot shrink data by more than about 1032:1, so a header that
// promises more rows than the file could hold marks a broken file.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int kCompressionLevel = 2;

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// An empty text when the chunks are intact; the fault otherwise.
std::string checkChunks(std::span<const std::uint8_t> file, std::uint32_t& width, std::uint32_t& height) {
  if (file.size() < kSignature.size() || std::memcmp(file.data(), kSignature.data(), kSignature.size()) != 0)
    return "not a PNG file";
  size_t at = kSignature.size();
  bool first = true;
  while (true) {
    if (file.size() - at < 12) return "the file is truncated";
    const std::uint32_t length = bigEndian32(&file[at]);
    if (length > file.size() - at - 12) return "the file is truncated";
    const std::uint8_t* type = &file[at + 4];
    if (bigEndian32(type + 4 + length) != crc32(type, 4 + size_t{length})) return "a chunk's CRC does not match";
    const bool header = std::memcmp(type, "IHDR", 4) == 0;
    if (first != header) return "IHDR is not the first chunk";
    if (header) {
      if (length != 13) return "IHDR has the wrong length";
      width = bigEndian32(type + 4);
      height = bigEndian32(type + 8);
    }
    first = false;
    at += 12 + size_t{length};
    if (std::memcmp(type, "IEND", 4) == 0) return {};
  }
}
}  // namespace

std::vector<std::uint8_t> encodeRgba8(std::span<const std::uint8_t> rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    log::error(png_log::kEncodeSizeMismatch, std::to_string(rgba.size()) + " bytes for " + std::to_string(width) +
                                                 " x " + std::to_string(height) + " pixels");
    return {};
  }
  stbi_write_png_compression_level = kCompressionLevel;
  // The file's top row is the last one here: start there, step backwards.
  const int stride = width * 4;
  const unsigned char* top = rgba.data() + static_cast<size_t>(height - 1) * static_cast<size_t>(stride);
  int size = 0;
  unsigned char* file = stbi_write_png_to_mem(top, -stride, width, height, 4, &size);
  if (!file) {
    log::error(png_log::kEncodeFailed, "out of memory");
    return {};
  }
  std::vector<std::uint8_t> out(file, file + size);
  STBIW_FREE(file);
  return out;
}

bool decodeRgba8(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& rgba, int& width, int& height,
                 const DecodeLimits& limits) {
  if (file.empty()) {
    log::error(png_log::kDecodeEmpty);
    return false;
  }
  auto fail = [](const LogCode& code, const std::string& detail) {
    log::error(code, detail);
    return false;
  };
  std::uint32_t w = 0, h = 0;
  if (std::string fault = checkChunks(file, w, h); !fault.empty()) return fail(png_log::kDecodeFailed, fault);
  if (w > limits.maxWidth || h > limits.maxHeight || std::uint64_t{w} * h > limits.maxPixels)
    return fail(png_log::kDecodeTooLarge, std::to_string(w) + " x " + std::to_string(h) + ", limit " +
                                              std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight) +
                                              " (" + std::to_string(limits.maxPixels) + " pixels)");
  if (std::uint64_t{h} * (1 + (std::uint64_t{w} + 7) / 8) > kMaxDeflateRatio * file.size())
    return fail(png_log::kDecodeTooShort, std::to_string(file.size()) + " bytes for " + std::to_string(w) + " x " +
                                               std::to_string(h) + " pixels");
  int x = 0, y = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &x, &y, &channels, 4);
  if (!pixels) return fail(png_log::kDecodeFailed, stbi_failure_reason() ? stbi_failure_reason() : "unknown fault");
  const size_t stride = static_cast<size_t>(x) * 4;
  std::vector<std::uint8_t> out(stride * static_cast<size_t>(y));
  for (int row = 0; row < y; ++row)
    std::memcpy(&out[static_cast<size_t>(y - 1 - row) * stride], pixels + static_cast<size_t>(row) * stride, stride);
  stbi_image_free(pixels);
  rgba = std::move(out);
  width = x;
  height = y;
  return true;
}

}  // namespace pel::png
