/*
 * Turns the JSON file beside a picture into settings, starting from the defaults and trying one
 * key at a time on a copy. The copy replaces the result only when the value fits, so a refused key
 * costs an error line and leaves the other keys in force.
 */
#include "platform/render/detail/import_settings.h"

#include <nlohmann/json.hpp>

#include "platform/render/render_log.h"
#include "platform/storage/files.h"

namespace pel::detail {
namespace {
template <int N>
bool readVector(const nlohmann::json& v, glm::vec<N, float>& out) {
  // The length test comes first so that v[i] below stays in range.
  if (!v.is_array() || v.size() != N) return false;
  for (int i = 0; i < N; ++i) {
    if (!v[i].is_number()) return false;
    // When a later element fails, the earlier ones are already in out; readImportSettings throws
    // that half-written copy away.
    out[i] = v[i].get<float>();
  }
  return true;
}

// Applies one key; false when its value does not fit.
bool readKey(const std::string& key, const nlohmann::json& v, ImportSettings& s) {
  // The comma makes the result true whatever was assigned, so a value that reads as 0 or false
  // still counts as accepted.
  if (key == "pixelsPerUnit") return v.is_number() && (s.pixelsPerUnit = v.get<float>(), true);
  if (key == "pivot") return readVector<2>(v, s.pivot);
  if (key == "border") return readVector<4>(v, s.border);
  if (key == "rect") {
    glm::vec4 r;
    if (!readVector<4>(v, r)) return false;
    s.rect = Rect{r.x, r.y, r.z, r.w};
    return true;
  }
  if (key == "filter") {
    if (v == "point") return s.filter = FilterMode::Point, true;
    if (v == "bilinear") return s.filter = FilterMode::Bilinear, true;
    return false;
  }
  if (key == "wrap") {
    if (v == "clamp") return s.wrap = WrapMode::Clamp, true;
    if (v == "repeat") return s.wrap = WrapMode::Repeat, true;
    return false;
  }
  if (key == "readable") return v.is_boolean() && (s.readable = v.get<bool>(), true);
  return false;
}
}  // namespace

ImportSettings readImportSettings(const std::string& pictureFile) {
  ImportSettings settings;
  const std::size_t dot = pictureFile.rfind('.');
  const std::string file = (dot == std::string::npos ? pictureFile : pictureFile.substr(0, dot)) + ".import.json";
  if (!files::fileExists(file)) return settings;
  std::string text;
  // With exceptions turned off, malformed text parses to a discarded value. That is no object, so
  // bad syntax ends in the same error line as an unreadable file.
  nlohmann::json doc = files::readText(file, text) ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
  if (!doc.is_object()) {
    log::error(render_log::kImportNotObject, file);
    return settings;
  }
  for (const auto& [key, value] : doc.items()) {
    ImportSettings attempt = settings;
    if (readKey(key, value, attempt)) settings = attempt;
    else log::error(render_log::kImportKeyRefused, file + ": \"" + key + "\"");
  }
  return settings;
}

}  // namespace pel::detail
