// WAV decoding: RIFF files of 16-bit PCM, mono or stereo (mixed down to mono),
// as float samples -1..1. Other encodings, a missing "fmt " or "data" chunk
// and chunks running past the end are refused.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pel {

struct DecodedSound {
  std::vector<float> samples;
  int sampleRate = 0;
};

// False (out untouched) when the bytes are not such a file.
bool decodeWav(std::span<const std::uint8_t> file, DecodedSound& out);

}  // namespace pel
