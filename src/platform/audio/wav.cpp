/*
 * Walks the file's chunks in order, takes the format from "fmt " and decodes the first "data"
 * chunk it meets, which ends the walk. Chunks of other kinds are skipped.
 */
#include "platform/audio/wav.h"

#include <cstring>

namespace pel {
namespace {

// The top byte is made unsigned before the shift, because 0x80 or more shifted by 24 doesn't fit
// in an int.
std::uint32_t u32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool decodeWav(std::span<const std::uint8_t> file, DecodedSound& out) {
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
    return false;
  int channels = 0, rate = 0, bits = 0;
  bool format = false;
  std::size_t at = 12;
  while (at + 8 <= file.size()) {
    const std::uint8_t* chunk = file.data() + at;
    const std::uint32_t size = u32(chunk + 4);
    // The loop condition keeps this subtraction from going below zero, and no sum with an
    // untrusted size can wrap.
    if (size > file.size() - at - 8) return false;
    const std::uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || u16(body) != 1) return false;  // PCM only
      channels = u16(body + 2);
      rate = static_cast<int>(u32(body + 4));
      bits = u16(body + 14);
      format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The sample layout must be known by now, so a "data" chunk ahead of "fmt " is refused.
      if (!format || bits != 16 || (channels != 1 && channels != 2) || rate <= 0) return false;
      // Division drops an incomplete last frame: 10 bytes of stereo give 2 frames.
      const std::size_t frames = size / (2u * static_cast<std::size_t>(channels));
      DecodedSound sound;
      sound.sampleRate = rate;
      sound.samples.resize(frames);
      // Channels are averaged: a stereo pair of 16384 and 0 gives (0.5 + 0) / 2 = 0.25.
      for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c)
          sum += static_cast<std::int16_t>(u16(body + (f * channels + c) * 2)) / 32768.0f;
        sound.samples[f] = sum / static_cast<float>(channels);
      }
      out = std::move(sound);
      return true;
    }
    // Chunks are padded to an even length, so a body of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return false;
}

}  // namespace pel
