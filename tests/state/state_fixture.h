// Test fixture for the saved-state classes: a temporary data folder with an
// empty preference store, the wall clock held at a fixed instant under UTC,
// and every app-wide static put back as it was after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/files.h"
#include "state/util.h"
#include "state/util_ItemInfo.h"
#include "state/util_SaveData.h"
#include "state/util_SaveDataAds.h"
#include "state/wall_clock.h"
#include "support/saved_statics.h"
#include "support/temp_folder.h"

namespace state_test {

inline const std::string kBom = "\xEF\xBB\xBF";

// Sets TZ for the guard's lifetime and applies it with tzset.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    set(zone);
  }
  ~ScopedTimeZone() {
    if (previous_) ::setenv("TZ", previous_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  void set(const char* zone) {
    ::setenv("TZ", zone, 1);
    ::tzset();
  }

 private:
  std::optional<std::string> previous_;
};

// 2024-03-01 05:00:42.250 UTC.
inline constexpr std::int64_t kFixedSeconds = 1709251200 + 5 * 3600 + 42;
inline pel::WallClockReading fixedClock() { return {kFixedSeconds, 250'000'000}; }

inline std::string readRaw(const std::string& path) {
  std::string text;
  EXPECT_TRUE(pel::files::readText(path, text)) << path;
  return text;
}

inline void writeRaw(const std::string& path, const std::string& text) {
  ASSERT_TRUE(pel::files::writeText(path, text)) << path;
}

// True for exactly 32 lower-case hexadecimal digits.
inline bool isLowerHexDigest(const std::string& text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Member names of a JSON object text in file order.
inline std::vector<std::string> memberNames(const std::string& json) {
  std::vector<std::string> names;
  const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(json);
  for (const auto& item : doc.items()) names.push_back(item.key());
  return names;
}

class StateTest : public ::testing::Test {
 protected:
  StateTest() : zone_("UTC0") { pel::setWallClockSource(&fixedClock); }
  ~StateTest() override {
    pel::setWallClockSource(nullptr);
  }

  // Writes a pair as a valid save would: data text and check digest, both with the mark.
  static void writeSealedPair(const std::string& dataPath, const std::string& checkPath,
                              const std::string& seal, const std::string& json) {
    writeRaw(dataPath, kBom + json);
    writeRaw(checkPath, kBom + util::calcMd5(seal + json));
  }

  pel::test::TempDataFolder data_;

 private:
  ScopedTimeZone zone_;
  pel::test::SavedStatics statics_;
};

}  // namespace state_test
