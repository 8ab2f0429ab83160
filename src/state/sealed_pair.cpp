#include "state/sealed_pair.h"

#include <limits>

#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "state/util.h"

namespace sealed_pair {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string withByteOrderMark(std::string_view text) {
  std::string out;
  out.reserve(kByteOrderMark.size() + text.size());
  out.append(kByteOrderMark).append(text);
  return out;
}

}  // namespace

std::string digestOf(std::string_view seal, const std::string& text) {
  std::string sealed;
  sealed.reserve(seal.size() + text.size());
  sealed.append(seal).append(text);
  return util::calcMd5(sealed);
}

bool write(const std::string& dataPath, const std::string& checkPath, std::string_view seal,
           const std::string& json) {
  if (!pel::files::replaceAtomically(dataPath, withByteOrderMark(json))) {
    pel::log::error("save data: cannot write " + dataPath);
    return false;
  }
  if (!pel::files::replaceAtomically(checkPath, withByteOrderMark(digestOf(seal, json)))) {
    pel::log::error("save data: cannot write " + checkPath);
    return false;
  }
  return true;
}

bool readText(const std::string& path, std::string& text) {
  std::string raw;
  if (!pel::files::readText(path, raw)) return false;
  if (raw.starts_with(kByteOrderMark)) raw.erase(0, kByteOrderMark.size());
  text = std::move(raw);
  return true;
}

bool parseObject(const std::string& text, Json& object) {
  try {
    // The text has had its own mark removed; a second one is not JSON here.
    if (std::string_view(text).starts_with(kByteOrderMark)) return false;
    Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) return false;
    object = std::move(parsed);
    return true;
  } catch (...) {
    return false;
  }
}

bool readInt32(const Json& object, const std::string& name, std::int32_t& value) {
  const auto it = object.find(name);
  if (it == object.end()) return false;
  if (it->is_number_unsigned()) {
    const auto n = it->get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    value = static_cast<std::int32_t>(n);
    return true;
  }
  if (it->is_number_integer()) {
    const auto n = it->get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max())
      return false;
    value = static_cast<std::int32_t>(n);
    return true;
  }
  return false;
}

bool initStore(const std::string& initKey, bool (*save)(), bool (*load)()) {
  if (pel::prefs().getInt(initKey, 0) != 0) return load();
  if (!save()) return false;
  pel::prefs().setInt(initKey, 1);
  pel::prefs().save();
  return true;
}

}  // namespace sealed_pair
