// Fuzzes the decoder of pictures the player brings in (PNG and JPEG, with
// its header checks, EXIF orientation and scaled JPEG decoding). Whatever the
// bytes hold, decoding must not crash, must keep to its pixel budget, and
// must either refuse with a fault and no pixels or give exactly width x
// height RGBA pixels.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/log/log.h"
#include "platform/render/picture_decode.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pel::log::setEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // Limits a fuzzer can afford: a header may promise much, decoding keeps little.
  pel::picture::Limits limits;
  limits.maxFileBytes = 1 << 20;
  limits.maxPixels = 4096ull * 4096ull;
  limits.maxSide = 4096;
  limits.maxDecodedPixels = 256 * 256;
  const pel::picture::Decoded d = pel::picture::decode(std::span(bytes, size), limits);
  if (!d.ok()) {
    if (!d.rgba.empty() || d.width != 0 || d.height != 0) std::abort();
    if (*pel::picture::faultText(d.fault) == '\0') std::abort();
    return 0;
  }
  if (d.width <= 0 || d.height <= 0 || static_cast<std::uint64_t>(d.width) * d.height > limits.maxDecodedPixels)
    std::abort();
  if (d.rgba.size() != static_cast<std::size_t>(d.width) * d.height * 4) std::abort();
  return 0;
}
