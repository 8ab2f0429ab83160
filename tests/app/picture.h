// PNG files read back for checks, with pixels addressed from the top-left
// (as a window and a screenshot tool see them), and the test screen's
// colours as its layout (content/scenes/app_test.json) sets them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pel::test {

using Rgb = std::array<int, 3>;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // bottom row first

  // False when the file is missing or not a PNG.
  bool load(const std::string& path);
  // The pixel in column x, row y counted from the top.
  Rgb at(int x, int y) const;
  // How many different colours the picture holds.
  int colourCount() const;
};

// Whether two colours are equal within one step per channel.
bool near(const Rgb& a, const Rgb& b);

struct TestCardColours {
  Rgb background, alternate, band, marker;
  int markerSize = 0;
};
// Read from the test screen's layout.
TestCardColours testCardColours();

}  // namespace pel::test
