// What a film file holds, read with FFmpeg's own demuxer and decoder: its
// container, codec, size, frame count and duration, and its first and last
// frames as RGBA, top row first. A file that cannot be read gives readable == false.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pel::test {

struct FilmProbe {
  bool readable = false;
  std::string container;
  std::string codec;
  int width = 0;
  int height = 0;
  int frames = 0;
  double seconds = 0;
  double framesPerSecond = 0;
  std::vector<std::uint8_t> firstFrameRgba;
  std::vector<std::uint8_t> lastFrameRgba;
};

FilmProbe probeFilm(const std::string& path);

}  // namespace pel::test
