// The app's generated sounds, as 16-bit mono PCM WAV files at 48 kHz.
//
// "sound/scratch": a dry, papery hiss with fine grains, 1.2 s long and made
// to loop without a seam (its last 60 ms are crossfaded into its start). The
// app plays it while the cover is being scratched, its loudness following the
// area cleared. Deterministic: the same bytes on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct Sound {
  std::string path;  // resource path, without extension
  std::vector<std::uint8_t> wav;
};

std::vector<Sound> sounds();

// A WAV file of mono 16-bit samples (-1..1, clamped).
std::vector<std::uint8_t> wavFile(const std::vector<float>& samples, int sampleRate);

}  // namespace content
