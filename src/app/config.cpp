#include "app/config.h"

#include <functional>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"

namespace pel::app {
namespace {
using nlohmann::json;

using StringRef = std::function<std::string&(AppConfig&)>;
using NumberRef = std::function<double&(AppConfig&)>;
using BoolRef = std::function<bool&(AppConfig&)>;

// A share (0 to 1) or a non-negative amount.
enum class Range { Any, Share, NonNegative };

struct Setting {
  std::string group;  // "" for a top-level key
  std::string key;
  std::variant<StringRef, NumberRef, BoolRef> ref;
  Range range = Range::Any;
};

StringRef link(std::string StoreLinks::*member) {
  return [member](AppConfig& c) -> std::string& { return c.deployment.storeLinks.*member; };
}
StringRef adId(std::string AdIds::*member) {
  return [member](AppConfig& c) -> std::string& { return c.deployment.ads.*member; };
}
NumberRef testAdNumber(double TestAdSettings::*member) {
  return [member](AppConfig& c) -> double& { return c.deployment.testAds.*member; };
}

const std::vector<Setting>& settings() {
  static const std::vector<Setting> table = {
      {"", "firstScreen", StringRef([](AppConfig& c) -> std::string& { return c.firstScreen; })},
      {"", "registrationServer",
       StringRef([](AppConfig& c) -> std::string& { return c.deployment.registrationServer; })},
      {"storeLinks", "thisAppAndroid", link(&StoreLinks::thisAppAndroid)},
      {"storeLinks", "thisAppIos", link(&StoreLinks::thisAppIos)},
      {"storeLinks", "galleryReview", link(&StoreLinks::galleryReview)},
      {"storeLinks", "reviewPrompt", link(&StoreLinks::reviewPrompt)},
      {"storeLinks", "siblingAndroid", link(&StoreLinks::siblingAndroid)},
      {"storeLinks", "siblingIos", link(&StoreLinks::siblingIos)},
      {"storeLinks", "sibling2Android", link(&StoreLinks::sibling2Android)},
      {"storeLinks", "sibling2Ios", link(&StoreLinks::sibling2Ios)},
      {"ads", "networkAppId", adId(&AdIds::networkAppId)},
      {"ads", "galleryBannerUnitId", adId(&AdIds::galleryBannerUnitId)},
      {"ads", "scratchBannerUnitId", adId(&AdIds::scratchBannerUnitId)},
      {"ads", "interstitialUnitId", adId(&AdIds::interstitialUnitId)},
      {"ads", "rewardedUnitId", adId(&AdIds::rewardedUnitId)},
      {"ads", "videoGameId", adId(&AdIds::videoGameId)},
      {"testAds", "fillRate", testAdNumber(&TestAdSettings::fillRate), Range::Share},
      {"testAds", "latencySeconds", testAdNumber(&TestAdSettings::latencySeconds), Range::NonNegative},
      {"testAds", "showFailureRate", testAdNumber(&TestAdSettings::showFailureRate), Range::Share},
      {"testAds", "initFails", BoolRef([](AppConfig& c) -> bool& { return c.deployment.testAds.initFails; })},
  };
  return table;
}

bool isGroup(const std::string& name) {
  for (const Setting& s : settings())
    if (!s.group.empty() && s.group == name) return true;
  return false;
}

const Setting* findSetting(const std::string& group, const std::string& key) {
  for (const Setting& s : settings())
    if (s.group == group && s.key == key) return &s;
  return nullptr;
}

// Sets one value; the problem text when it does not fit.
std::string assign(const Setting& s, const json& value, AppConfig& config) {
  if (const auto* ref = std::get_if<StringRef>(&s.ref)) {
    if (!value.is_string()) return "should be a string";
    if (value.get<std::string>().empty()) return "should not be empty";
    (*ref)(config) = value.get<std::string>();
  } else if (const auto* ref = std::get_if<NumberRef>(&s.ref)) {
    if (!value.is_number()) return "should be a number";
    const double n = value.get<double>();
    if (s.range == Range::Share && !(n >= 0.0 && n <= 1.0)) return "should be between 0 and 1";
    if (s.range == Range::NonNegative && !(n >= 0.0)) return "should not be negative";
    (*ref)(config) = n;
  } else if (const auto* ref = std::get_if<BoolRef>(&s.ref)) {
    if (!value.is_boolean()) return "should be true or false";
    (*ref)(config) = value.get<bool>();
  }
  return {};
}

// The parser's message without its "[json.exception...] " tag.
std::string parseProblem(const json::parse_error& e) {
  std::string text = e.what();
  if (auto end = text.find("] "); text.starts_with("[json.exception") && end != std::string::npos)
    text.erase(0, end + 2);
  return text;
}
}  // namespace

int applyConfigText(const std::string& fileName, const std::string& text, AppConfig& config) {
  auto report = [&](const std::string& problem) { log::error("config: " + fileName + ": " + problem); };
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    report(parseProblem(e) + "; using the values it would have replaced");
    return 1;
  }
  if (!doc.is_object()) {
    report("is not a JSON object; using the values it would have replaced");
    return 1;
  }
  int problems = 0;
  auto apply = [&](const std::string& group, const std::string& key, const json& value) {
    const std::string path = group.empty() ? key : group + "." + key;
    const Setting* s = findSetting(group, key);
    if (!s) {
      report("unknown key \"" + path + "\"");
      ++problems;
      return;
    }
    if (std::string problem = assign(*s, value, config); !problem.empty()) {
      report("\"" + path + "\" " + problem + "; keeping the previous value");
      ++problems;
    }
  };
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

LoadedConfig loadConfig(const std::string& shippedFile, const std::string& overrideFile) {
  LoadedConfig loaded;
  std::string text;
  if (files::readText(shippedFile, text)) {
    loaded.problems += applyConfigText(shippedFile, text, loaded.config);
  } else {
    log::error("config: " + shippedFile + ": cannot be read; using built-in defaults");
    ++loaded.problems;
  }
  if (files::fileExists(overrideFile)) {
    if (files::readText(overrideFile, text)) {
      loaded.problems += applyConfigText(overrideFile, text, loaded.config);
      log::info("config: applied " + overrideFile);
    } else {
      log::error("config: " + overrideFile + ": cannot be read; ignoring it");
      ++loaded.problems;
    }
  }
  return loaded;
}

std::string shippedConfigFile() {
  const auto& roots = paths::resourceRoots();
  return (roots.empty() ? std::string("content") : roots.front()) + "/config.json";
}

}  // namespace pel::app
