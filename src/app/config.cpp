/*
 * Reads configuration text into an AppConfig through one table, in which each row pairs a group
 * and key with a setter that checks a JSON value and stores it only if it fits. The loadConfig
 * functions start from the built-in defaults and pass the files in order to applyConfigText, so a
 * later file wins for the keys it holds. That function parses one file, looks up each member in
 * the table and counts the problems it logs. A setter reports success with an empty string, so
 * every refusal needs a non-empty message.
 */
#include "app/config.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"

namespace pel::app {
namespace {
using nlohmann::json;

// Checks a JSON value and stores it; returns the problem, or "" when it fitted.
using Setter = std::function<std::string(AppConfig&, const json&)>;

// A share (0 to 1), a non-negative amount or a positive one.
enum class Range { Share, NonNegative, Positive };

// The group and key together identify a row. findSetting returns the first match, so a second row
// with the same pair would have no effect.
struct Setting {
  std::string group;  // "" for a top-level key
  std::string key;
  Setter set;
};

// `get` maps a config to a reference to one of its fields. The setter calls it on the config it is
// given, so it is tied to no AppConfig and one table serves every load.
template <class Get>
Setter text(Get get) {
  return [get](AppConfig& c, const json& v) -> std::string {
    if (!v.is_string()) return "should be a string";
    // Since "" is refused here, a later file can replace a text set by an earlier one but not
    // blank it.
    if (v.get<std::string>().empty()) return "should not be empty";
    get(c) = v.get<std::string>();
    return {};
  };
}
template <class Get>
Setter textList(Get get) {
  return [get](AppConfig& c, const json& v) -> std::string {
    if (!v.is_array()) return "should be a list of strings";
    // The list is built aside and moved in only after the last item has passed, so one bad item
    // leaves the old list whole. An empty array passes and clears the list.
    std::vector<std::string> list;
    for (const json& item : v) {
      if (!item.is_string() || item.get<std::string>().empty()) return "should be a list of non-empty strings";
      list.push_back(item.get<std::string>());
    }
    get(c) = std::move(list);
    return {};
  };
}
// The type of the field, float or double here, is taken from what `get` returns and sets the
// largest number allowed.
template <class Get>
Setter number(Get get, Range range) {
  return [get, range](AppConfig& c, const json& v) -> std::string {
    if (!v.is_number()) return "should be a number";
    const double n = v.get<double>();
    using Stored = std::remove_reference_t<decltype(get(c))>;
    // This has to come before the cast, because converting a double that is too large for a float
    // is undefined. For example 1e39 is refused for a float field but would pass this check for a
    // double.
    if (!std::isfinite(n) || std::fabs(n) > static_cast<double>(std::numeric_limits<Stored>::max()))
      return "is out of range";
    // Both ends belong to the range: 0 and 1 pass, 1.01 does not. NonNegative below has no upper
    // limit but that of the field's type, and Positive refuses 0.
    if (range == Range::Share && !(n >= 0.0 && n <= 1.0)) return "should be between 0 and 1";
    if (range == Range::NonNegative && !(n >= 0.0)) return "should not be negative";
    if (range == Range::Positive && !(n > 0.0 && n <= 86400.0)) return "should be more than 0 and at most 86400";
    get(c) = static_cast<Stored>(n);
    return {};
  };
}
template <class Get>
Setter flag(Get get) {
  return [get](AppConfig& c, const json& v) -> std::string {
    if (!v.is_boolean()) return "should be true or false";
    get(c) = v.get<bool>();
    return {};
  };
}

// "" (no registration) or an http(s) base address ending with "brivo/".
Setter serverAddress() {
  // The address is checked as text only; nothing is contacted. The slash before "brivo/" is part
  // of the required ending, so a path ending in "xbrivo/" is refused.
  return [](AppConfig& c, const json& v) -> std::string {
    if (!v.is_string()) return "should be a string";
    const std::string address = v.get<std::string>();
    if (!address.empty() && !((address.starts_with("http://") || address.starts_with("https://")) &&
                              address.ends_with("/brivo/")))
      return "should be \"\" or an http:// or https:// address ending with \"/brivo/\"";
    c.deployment.registrationServer = address;
    return {};
  };
}

// Exactly 20 characters (of UTF-8 text).
Setter checkKey() {
  return [](AppConfig& c, const json& v) -> std::string {
    if (!v.is_string()) return "should be a string";
    const std::string key = v.get<std::string>();
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. An "é" is the
    // bytes C3 A9, of which only C3 counts, so a key of 20 such letters is 40 bytes long and
    // passes.
    const auto characters = std::count_if(key.begin(), key.end(), [](char ch) { return (ch & 0xC0) != 0x80; });
    if (characters != 20) return "should be 20 characters long";
    c.deployment.registrationCheckKey = key;
    return {};
  };
}

// The member pointer picks the field, so one function serves all the store links. It builds on
// text(), which means an empty link is refused.
Setter link(std::string StoreLinks::*member) {
  return text([member](AppConfig& c) -> std::string& { return c.deployment.storeLinks.*member; });
}
Setter adId(std::string AdIds::*member) {
  return text([member](AppConfig& c) -> std::string& { return c.deployment.ads.*member; });
}
ads::TestAdSettings& testAds(AppConfig& c) { return c.testAds; }

// Built on the first call and kept until the program ends, which keeps the pointers findSetting
// returns valid. A new key needs a row here, and the first row that names a new group also makes
// isGroup know it.
const std::vector<Setting>& settings() {
  static const std::vector<Setting> table = {
      {"", "firstScreen", text([](AppConfig& c) -> std::string& { return c.firstScreen; })},
      {"", "shareOpener", text([](AppConfig& c) -> std::string& { return c.shareOpener; })},
      {"", "registrationServer", serverAddress()},
      {"", "registrationCheckKey", checkKey()},
      {"http", "connectTimeoutSeconds",
       number([](AppConfig& c) -> double& { return c.http.connectTimeoutSeconds; }, Range::Positive)},
      {"http", "totalTimeoutSeconds",
       number([](AppConfig& c) -> double& { return c.http.totalTimeoutSeconds; }, Range::Positive)},
      {"http", "caFile", text([](AppConfig& c) -> std::string& { return c.http.extraCaFile; })},
      {"", "autoRevealAt", number([](AppConfig& c) -> float& { return c.deployment.autoRevealAt; }, Range::Share)},
      {"storeLinks", "thisAppAndroid", link(&StoreLinks::thisAppAndroid)},
      {"storeLinks", "thisAppIos", link(&StoreLinks::thisAppIos)},
      {"storeLinks", "galleryReview", link(&StoreLinks::galleryReview)},
      {"storeLinks", "reviewPrompt", link(&StoreLinks::reviewPrompt)},
      {"storeLinks", "siblingAndroid", link(&StoreLinks::siblingAndroid)},
      {"storeLinks", "siblingIos", link(&StoreLinks::siblingIos)},
      {"storeLinks", "sibling2Android", link(&StoreLinks::sibling2Android)},
      {"storeLinks", "sibling2Ios", link(&StoreLinks::sibling2Ios)},
      {"storeLinks", "siblingName", link(&StoreLinks::siblingName)},
      {"storeLinks", "sibling2Name", link(&StoreLinks::sibling2Name)},
      {"ads", "networkAppId", adId(&AdIds::networkAppId)},
      {"ads", "galleryBannerUnitId", adId(&AdIds::galleryBannerUnitId)},
      {"ads", "scratchBannerUnitId", adId(&AdIds::scratchBannerUnitId)},
      {"ads", "interstitialUnitId", adId(&AdIds::interstitialUnitId)},
      {"ads", "rewardedUnitId", adId(&AdIds::rewardedUnitId)},
      {"ads", "videoGameId", adId(&AdIds::videoGameId)},
      {"testAds", "fillRate", number([](AppConfig& c) -> float& { return testAds(c).fillRate; }, Range::Share)},
      {"testAds", "latencySeconds",
       number([](AppConfig& c) -> float& { return testAds(c).latencySeconds; }, Range::NonNegative)},
      {"testAds", "initFails", flag([](AppConfig& c) -> bool& { return testAds(c).initFails; })},
      {"testAds", "loadFails", flag([](AppConfig& c) -> bool& { return testAds(c).loadFails; })},
      {"testAds", "showFailureRate",
       number([](AppConfig& c) -> float& { return testAds(c).showFailureRate; }, Range::Share)},
      {"testAds", "rewardedSeconds",
       number([](AppConfig& c) -> float& { return testAds(c).rewardedSeconds; }, Range::NonNegative)},
      {"testAds", "rewardedPlacements",
       textList([](AppConfig& c) -> std::vector<std::string>& { return testAds(c).rewardedPlacements; })},
  };
  return table;
}

// Decides whether applyConfigText looks inside a top-level value or treats it as a setting itself.
bool isGroup(const std::string& name) {
  for (const Setting& s : settings())
    if (!s.group.empty() && s.group == name) return true;
  return false;
}

// Both parts must match exactly, with "" as the group of a top-level key. A "fillRate" outside
// "testAds" therefore finds nothing and gives nullptr.
const Setting* findSetting(const std::string& group, const std::string& key) {
  for (const Setting& s : settings())
    if (s.group == group && s.key == key) return &s;
  return nullptr;
}

// The parser's message without its "[json.exception...] " tag.
std::string parseProblem(const json::exception& e) {
  std::string text = e.what();
  // A text without the closing "] " is kept whole.
  if (auto end = text.find("] "); text.starts_with("[json.exception") && end != std::string::npos)
    text.erase(0, end + 2);
  return text;
}
}  // namespace

// Changes `config` in place, key by key, with no rollback: values stored before or after a faulty
// key stay. `fileName` is used only in the messages.
int applyConfigText(const std::string& fileName, const std::string& text, AppConfig& config) {
  auto report = [&](const std::string& problem) { log::error("config: " + fileName + ": " + problem); };
  json doc;
  try {
    // Parsing finishes before `config` is touched, so a syntax error near the end of the file
    // still leaves every value as it was.
    doc = json::parse(text);
  } catch (const json::exception& e) {
    // Syntax errors, and numbers no double can hold (1e400), alike.
    report(parseProblem(e) + "; using the values it would have replaced");
    return 1;
  }
  if (!doc.is_object()) {
    report("is not a JSON object; using the values it would have replaced");
    return 1;
  }
  int problems = 0;
  auto apply = [&](const std::string& group, const std::string& key, const json& value) {
    // The joined path is for messages only. The lookup uses the two parts, so a top-level key
    // spelled "ads.videoGameId" is unknown.
    const std::string path = group.empty() ? key : group + "." + key;
    const Setting* s = findSetting(group, key);
    if (!s) {
      report("unknown key \"" + path + "\"");
      ++problems;
      return;
    }
    // For {"testAds": {"fillRate": 1.5}} the Share check fails, "testAds.fillRate" is reported,
    // the old rate stays and the count goes up by 1.
    if (std::string problem = s->set(config, value); !problem.empty()) {
      report("\"" + path + "\" " + problem + "; keeping the previous value");
      ++problems;
    }
  };
  // A group with a value that is not an object counts as one problem, however many settings it
  // has. An empty object is accepted and changes nothing.
  for (const auto& [key, value] : doc.items()) {
    if (!isGroup(key)) {
      apply("", key, value);
    } else if (!value.is_object()) {
      report("\"" + key + "\" should be an object");
      ++problems;
    } else {
      for (const auto& [inner, innerValue] : value.items()) apply(key, inner, innerValue);
    }
  }
  return problems;
}

// The problems of all files are added up, and a config is returned in every case, at worst with
// the built-in defaults.
LoadedConfig loadConfig(const std::string& shippedFile, const std::vector<std::string>& overrideFiles) {
  LoadedConfig loaded;
  std::string text;
  if (files::readText(shippedFile, text)) {
    loaded.problems += applyConfigText(shippedFile, text, loaded.config);
  } else {
    log::error("config: " + shippedFile + ": cannot be read; using built-in defaults");
    ++loaded.problems;
  }
  for (const std::string& overrideFile : overrideFiles) {
    // An override is optional, so a path with nothing there is passed over without a problem. One
    // that is there but cannot be read counts as a problem below.
    if (!files::pathTaken(overrideFile)) continue;
    if (files::readText(overrideFile, text)) {
      // Counted per file, so a fault in an earlier file does not hold back the "applied" line of
      // this one. A file with problems gets no such line, though its good keys are in use.
      const int problems = applyConfigText(overrideFile, text, loaded.config);
      loaded.problems += problems;
      if (problems == 0) log::info("config: applied " + overrideFile);
    } else {
      log::error("config: " + overrideFile + ": cannot be read; ignoring it");
      ++loaded.problems;
    }
  }
  return loaded;
}

// Naming the vector type selects the overload above; passing the plain string would call this
// function again.
LoadedConfig loadConfig(const std::string& shippedFile, const std::string& overrideFile) {
  return loadConfig(shippedFile, std::vector<std::string>{overrideFile});
}

std::string shippedConfigFile() {
  const auto& roots = paths::resourceRoots();
  // Without a resource root the path is relative, "content/config.json", and so depends on the
  // working directory.
  return (roots.empty() ? std::string("content") : roots.front()) + "/config.json";
}

}  // namespace pel::app
