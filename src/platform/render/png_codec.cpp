#include "platform/render/png_codec.h"

#include <csetjmp>
#include <cstdio>
#include <string>

#include <png.h>
#include <zlib.h>

#include "platform/log/log.h"

namespace pel::png {
namespace {
// Deflate cannot shrink data by more than about 1032:1, so a header that
// promises more rows than the file could hold marks a broken file.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

struct ErrorState {
  char message[256] = "";
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
  auto* state = static_cast<ErrorState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void appendData(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bool full = false;
  try {
    out->insert(out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    full = true;
  }
  if (full) png_error(png, "out of memory for the file");
}

void flushNothing(png_structp) {}

// Every libpng call of the encoder, kept apart so that the error jump leaves
// no C++ object half-alive. Rows are written top first from bottom-first
// pixels.
bool writeRows(png_structp png, png_infop info, const std::uint8_t* rgba, png_uint_32 width, png_uint_32 height,
               std::vector<std::uint8_t>* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, appendData, flushNothing);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Level 1 with run-length matching over "up"-filtered rows: as fast as no
  // filtering, and about a third smaller on masks (bench/png).
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (png_uint_32 row = height; row-- > 0;) png_write_row(png, rgba + row * stride);
  png_write_end(png, nullptr);
  return true;
}
}  // namespace

std::vector<std::uint8_t> encodeRgba8(std::span<const std::uint8_t> rgba, int width, int height) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    log::error("png: encode got " + std::to_string(rgba.size()) + " bytes for " + std::to_string(width) + " x " +
               std::to_string(height) + " pixels");
    return {};
  }
  ErrorState error;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<std::uint8_t> out;
  bool ok = info && writeRows(png, info, rgba.data(), static_cast<png_uint_32>(width),
                              static_cast<png_uint_32>(height), &out);
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    log::error(std::string("png: encode failed: ") + (error.message[0] ? error.message : "out of memory"));
    return {};
  }
  return out;
}

bool decodeRgba8(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& rgba, int& width, int& height,
                 const DecodeLimits& limits) {
  if (file.empty()) {
    log::error("png: decode of empty data");
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  auto fail = [&image](const std::string& why) {
    log::error("png: decode failed: " + why);
    png_image_free(&image);
    return false;
  };
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return fail(image.message);
  const std::uint64_t w = image.width, h = image.height;
  if (w > limits.maxWidth || h > limits.maxHeight || w * h > limits.maxPixels)
    return fail(std::to_string(w) + " x " + std::to_string(h) + " is larger than the " +
                std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight) + " (" +
                std::to_string(limits.maxPixels) + " pixels) that can be used here");
  if (h * (1 + (w + 7) / 8) > kMaxDeflateRatio * file.size())
    return fail("the data is too short for " + std::to_string(w) + " x " + std::to_string(h) + " pixels");
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels;
  try {
    pixels.resize(PNG_IMAGE_SIZE(image));
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  }
  // A negative row stride stores the bottom row first.
  const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), -stride, nullptr)) return fail(image.message);
  rgba = std::move(pixels);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace pel::png
