/*
 * Brings PNG pixels and the test screen's layout colours to the same 0 to 255 channel values, so
 * that near can compare them. load has to succeed before at is used, since at computes its index
 * from the loaded size.
 */
#include "app/picture.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/render/png_codec.h"
#include "platform/storage/files.h"

namespace pel::test {

bool Picture::load(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  return files::readBytes(path, bytes) && png::decodeRgba8(bytes, rgba, width, height);
}

Rgb Picture::at(int x, int y) const {
  // Rows are stored bottom first, so y is turned over: in a 540x960 picture, (100, 200) lies in
  // stored row 759 and starts at byte (759 * 540 + 100) * 4 = 1639840. x and y must lie inside the
  // picture.
  const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

int Picture::colourCount() const {
  std::set<std::uint32_t> seen;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
    seen.insert(static_cast<std::uint32_t>(rgba[i]) << 16 | static_cast<std::uint32_t>(rgba[i + 1]) << 8 | rgba[i + 2]);
  return static_cast<int>(seen.size());
}

bool near(const Rgb& a, const Rgb& b) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[static_cast<size_t>(c)] - b[static_cast<size_t>(c)]) > 1) return false;
  return true;
}

TestCardColours testCardColours() {
  std::string text;
  files::readText(std::string(PELLORIA_CONTENT_DIR) + "/scenes/app_test.json", text);
  // fields has to be a copy, because the parsed document is a temporary that is gone after this
  // statement.
  const auto fields = nlohmann::json::parse(text)["objects"][0]["components"][0]["fields"];
  auto colour = [&](const char* name) {
    Rgb c;
    for (int i = 0; i < 3; ++i) c[static_cast<size_t>(i)] = static_cast<int>(std::lround(fields[name][i].get<double>() * 255.0));
    return c;
  };
  return {colour("m_background"), colour("m_alternate"), colour("m_band"), colour("m_marker"),
          fields["m_markerSize"].get<int>()};
}

}  // namespace pel::test
