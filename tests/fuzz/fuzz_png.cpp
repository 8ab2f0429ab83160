// Fuzzes the PNG decoder with arbitrary bytes. Whatever they hold, decoding
// must not crash, must keep to its limits, and a picture it accepts must come
// back as exactly width x height RGBA pixels that encode and decode again to
// the same pixels.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/png_codec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pel::log::setEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // Limits a fuzzer can afford, as a caller sets them for its own use.
  const pel::png::DecodeLimits limits{1024, 1024, 256 * 1024};
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  if (!pel::png::decodeRgba8(std::span(bytes, size), rgba, width, height, limits)) {
    if (!rgba.empty() || width != 0 || height != 0) std::abort();  // outputs untouched on failure
    return 0;
  }
  if (width <= 0 || height <= 0 || static_cast<std::uint32_t>(width) > limits.maxWidth ||
      static_cast<std::uint32_t>(height) > limits.maxHeight ||
      static_cast<std::uint64_t>(width) * height > limits.maxPixels)
    std::abort();
  if (rgba.size() != static_cast<std::size_t>(width) * height * 4) std::abort();
  const std::vector<std::uint8_t> again = pel::png::encodeRgba8(rgba, width, height);
  std::vector<std::uint8_t> back;
  int w2 = 0, h2 = 0;
  if (!pel::png::decodeRgba8(again, back, w2, h2, limits) || back != rgba || w2 != width || h2 != height)
    std::abort();
  return 0;
}
