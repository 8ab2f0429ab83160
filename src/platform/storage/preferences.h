// Preference store: 32-bit integers, floats and strings by string key.
//
// Reads of a missing key (or a key holding another type) give the caller's
// default. Writes stay in memory until save() persists the whole store; save()
// replaces the file atomically, so a crash mid-write keeps the previous state,
// and then also the copy "<file>.last". A damaged file found by load() is
// reported as an error line and moved aside (to "<file>.damaged"), never
// silently overwritten; the store then goes on from the last good copy when
// there is one (writing it back as the file) and starts empty otherwise.
//
// The app uses one store, prefs(), kept in "<data folder>/preferences.json";
// tests may make their own on any file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace pel {

class Preferences {
 public:
  explicit Preferences(std::string file = {});

  // Forgets the memory state and reads the file; true when the file (or, for
  // a damaged file, its last good copy) was read. A missing file is not an
  // error and also leaves the store empty.
  bool load();
  // Persists every value; false when the file could not be written.
  bool save() const;

  std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0.0f) const;
  std::string getString(const std::string& key, const std::string& fallback = {}) const;
  void setInt(const std::string& key, std::int32_t value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, std::string value);
  bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  void deleteAll();

  // Counts the writes and deletions so far, so a shell that persists the
  // store as it goes (the browser's, which gets no reliable last moment) can
  // tell whether anything is left to save.
  std::uint64_t changeCount() const { return changes_; }

  const std::string& file() const { return file_; }
  // The last good copy: "<file>.last".
  std::string lastGoodFile() const;
  void setFile(std::string file) { file_ = std::move(file); }

 private:
  using Value = std::variant<std::int32_t, float, std::string>;
  std::string file_;
  std::map<std::string, Value> values_;
  std::uint64_t changes_ = 0;
};

// The app's store. Its file follows the data folder in force at first use;
// rebindPrefs() points it at the current data folder and loads it.
Preferences& prefs();
void rebindPrefs();

}  // namespace pel
