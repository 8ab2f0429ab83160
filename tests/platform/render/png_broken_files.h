// Broken PNG files made from one good file, each with the error code a
// decoder must log for it: what both PNG codecs' tests run their decoders on.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/png_log.h"

namespace pel::test {

struct BrokenPng {
  std::string name;
  std::vector<std::uint8_t> data;
  LogCode error;
};

// `good` is a small valid file whose image data takes more than a few bytes.
inline std::vector<BrokenPng> brokenPngFiles(const std::vector<std::uint8_t>& good) {
  std::vector<std::uint8_t> badChecksum = good;
  badChecksum[good.size() / 2] ^= 0x5A;  // inside the image data
  // An intact header that promises 16000 x 16000 pixels (about 1 GB decoded)
  // in a file of a few hundred bytes.
  std::vector<std::uint8_t> hugeHeader = good;
  for (int at : {16, 20}) {
    hugeHeader[at + 2] = 16000 >> 8;
    hugeHeader[at + 3] = 16000 & 0xFF;
  }
  const uLong crc = crc32(0, &hugeHeader[12], 17);  // "IHDR" and its 13 bytes
  for (int i = 0; i < 4; ++i) hugeHeader[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  const auto cut = [&good](std::size_t size) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(size)); };
  return {
      {"empty", {}, png_log::kDecodeEmpty},
      {"garbage", std::vector<std::uint8_t>(300, 0xAB), png_log::kDecodeFailed},
      {"signature only", cut(8), png_log::kDecodeFailed},
      {"header cut", cut(20), png_log::kDecodeFailed},
      {"data cut in half", cut(good.size() / 2), png_log::kDecodeFailed},
      {"last data byte missing", cut(good.size() - 13), png_log::kDecodeFailed},
      {"damaged data", badChecksum, png_log::kDecodeFailed},
      {"huge header", hugeHeader, png_log::kDecodeTooLarge},
  };
}

}  // namespace pel::test
