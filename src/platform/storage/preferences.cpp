/*
 * Keeps typed values in a map and stores them as one JSON object in which each value is wrapped
 * with its type, such as {"volume": {"int": 3}}. Setters change only the map and raise changes_;
 * the disk is written by save(), first the main file and then a second copy. load() drops what is
 * in memory, and if the main file is not a valid store it moves it aside and turns to that copy.
 */
#include "platform/storage/preferences.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/storage_log.h"

namespace pel {
namespace {
using nlohmann::ordered_json;
using StoredValue = std::variant<std::int32_t, float, std::string>;

bool parseValue(const ordered_json& entry, std::variant<std::int32_t, float, std::string>& out) {
  if (!entry.is_object() || entry.size() != 1) return false;
  auto it = entry.begin();
  const ordered_json& v = it.value();
  if (it.key() == "int" && v.is_number_integer()) {
    auto n = v.get<std::int64_t>();
    // The range is checked in 64 bits before narrowing, so 2147483648 is refused instead of
    // wrapping.
    if (n < INT32_MIN || n > INT32_MAX) return false;
    out = static_cast<std::int32_t>(n);
    return true;
  }
  // is_number() also accepts integers, so {"float": 2} reads as 2.0.
  if (it.key() == "float" && v.is_number()) {
    const double d = v.get<double>();
    // 1e39 is finite as a double but above the largest float, so it is refused.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
  }
  if (it.key() == "string" && v.is_string()) {
    out = v.get<std::string>();
    return true;
  }
  return false;
}
// Reads and checks the whole file; false (values untouched) when it cannot be
// read or is not a store.
bool readValues(const std::string& file, std::map<std::string, StoredValue>& values) {
  std::string text;
  if (!files::readText(file, text)) return false;
  // With exceptions turned off a syntax error gives a discarded value, which is not an object and
  // so fails the next test.
  const ordered_json doc = ordered_json::parse(text, nullptr, false);
  if (!doc.is_object()) return false;
  std::map<std::string, StoredValue> parsed;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    StoredValue value;
    // One bad entry refuses the whole file, so load() turns to the copy instead of keeping half a
    // store.
    if (!parseValue(it.value(), value)) return false;
    parsed.emplace(it.key(), std::move(value));
  }
  values = std::move(parsed);
  return true;
}
}  // namespace

Preferences::Preferences(std::string file) : file_(std::move(file)) {}

bool Preferences::load() {
  values_.clear();
  // With no file, as on a first run, the result is false without an error line, and the copy is
  // not consulted.
  if (!files::pathTaken(file_)) return false;
  if (readValues(file_, values_)) return true;
  const std::string aside = file_ + ".damaged";
  // Moved before save() writes a new main file, so the damaged content is kept; it replaces an
  // earlier ".damaged" file.
  files::moveFile(file_, aside);
  log::error(storage_log::kPreferencesDamaged, file_ + " moved to " + aside);
  if (files::pathTaken(lastGoodFile()) && readValues(lastGoodFile(), values_)) {
    log::error(storage_log::kPreferencesRestored, lastGoodFile());
    save();
    return true;
  }
  values_.clear();
  log::error(storage_log::kPreferencesLost, file_);
  return false;
}

bool Preferences::save() const {
  ordered_json doc = ordered_json::object();
  for (const auto& [key, value] : values_) {
    // JSON has no infinity or NaN. The library would write null for them, and parseValue() would
    // then refuse the whole file on the next load, so 0 is stored instead.
    if (auto* i = std::get_if<std::int32_t>(&value)) doc[key] = {{"int", *i}};
    else if (auto* f = std::get_if<float>(&value)) doc[key] = {{"float", std::isfinite(*f) ? *f : 0.0f}};
    else doc[key] = {{"string", std::get<std::string>(value)}};
  }
  // Invalid UTF-8 in a string becomes replacement characters; the default handler would throw.
  const std::string text = doc.dump(1, ' ', false, ordered_json::error_handler_t::replace);
  if (!files::replaceAtomically(file_, text)) {
    log::error(storage_log::kPreferencesNotWritten, file_);
    return false;
  }
  // The copy that load() falls back on when the file is ever found damaged.
  if (!files::replaceAtomically(lastGoodFile(), text))
    log::error(storage_log::kPreferencesNotWritten, lastGoodFile());
  // The main file is in place, so a failed copy is logged but does not fail the save.
  return true;
}

std::string Preferences::lastGoodFile() const { return file_ + ".last"; }

// Nothing is converted: for a key last set by setFloat(), this returns the fallback.
std::int32_t Preferences::getInt(const std::string& key, std::int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : fallback;
}
float Preferences::getFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}
std::string Preferences::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}
// The assignment also replaces a value of another type under the same key, and the change is
// counted even if the value is equal.
void Preferences::setInt(const std::string& key, std::int32_t value) {
  values_[key] = value;
  ++changes_;
}
void Preferences::setFloat(const std::string& key, float value) {
  values_[key] = value;
  ++changes_;
}
void Preferences::setString(const std::string& key, std::string value) {
  values_[key] = std::move(value);
  ++changes_;
}
bool Preferences::hasKey(const std::string& key) const { return values_.count(key) != 0; }
void Preferences::deleteKey(const std::string& key) {
  values_.erase(key);
  ++changes_;
}
void Preferences::deleteAll() {
  values_.clear();
  ++changes_;
}

Preferences& prefs() {
  // The path is fixed on the first call and nothing is loaded here, so a later setDataFolder()
  // takes effect only through rebindPrefs().
  static Preferences store(paths::dataFolder() + "/preferences.json");
  return store;
}

void rebindPrefs() {
  // save() creates its temporary file in this folder and does not make the folder itself.
  files::createFolder(paths::dataFolder());
  prefs().setFile(paths::dataFolder() + "/preferences.json");
  prefs().load();
}

}  // namespace pel
