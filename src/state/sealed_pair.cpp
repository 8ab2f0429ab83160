/*
 * Keeps a JSON file beside a check file with the digest of a seal followed by that JSON, so a
 * change to one without the other shows. write completes both new files under ".next" names before
 * it replaces either, and recover settles what an interrupted write left; between the two moves
 * the pair in place does not match. Both files start with a byte order mark, which readText
 * strips, so digests are taken over the bare text.
 */
#include "state/sealed_pair.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "state/state_log.h"
#include "state/util.h"

namespace pel::sealed_pair {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string withByteOrderMark(std::string_view text) {
  std::string out;
  out.reserve(kByteOrderMark.size() + text.size());
  out.append(kByteOrderMark).append(text);
  return out;
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Where the new content of a file of the pair waits until both are complete.
std::string nextOf(const std::string& path) { return path + ".next"; }

}  // namespace

std::string digestOf(std::string_view seal, const std::string& text) {
  std::string sealed;
  sealed.reserve(seal.size() + text.size());
  sealed.append(seal).append(text);
  return util::calcMd5(sealed);
}

bool write(const std::string& dataPath, const std::string& checkPath, std::string_view seal,
           const std::string& json) {
  const std::string dataNext = nextOf(dataPath), checkNext = nextOf(checkPath);
  if (!pel::files::writeNewDurably(dataNext, bytesOf(withByteOrderMark(json)))) {
    pel::log::error(state_log::kSaveFileNotWritten, dataNext);
    return false;
  }
  if (!pel::files::writeNewDurably(checkNext, bytesOf(withByteOrderMark(digestOf(seal, json))))) {
    pel::log::error(state_log::kSaveFileNotWritten, checkNext);
    pel::files::deleteFile(dataNext);
    return false;
  }
  if (!pel::files::moveFile(dataNext, dataPath)) {
    pel::log::error(state_log::kSaveFileNotReplaced, dataPath);
    // Nothing has been replaced yet, so dropping both waiting files leaves the old pair as it was.
    pel::files::deleteFile(dataNext);
    pel::files::deleteFile(checkNext);
    return false;
  }
  // From here the new pair is what recover() finishes after a crash.
  const bool done = pel::files::moveFile(checkNext, checkPath);
  pel::files::syncFolderOf(dataPath);
  if (!done) pel::log::error(state_log::kSaveFileNotReplaced, checkPath + " (the next start finishes it)");
  return done;
}

bool matches(const std::string& dataPath, const std::string& checkPath, std::string_view seal) {
  std::string data, check;
  return readText(dataPath, data) && readText(checkPath, check) && !check.empty() &&
         digestOf(seal, data) == check;
}

void recover(const std::string& dataPath, const std::string& checkPath, std::string_view seal) {
  const std::string dataNext = nextOf(dataPath), checkNext = nextOf(checkPath);
  const bool hasData = pel::files::pathTaken(dataNext), hasCheck = pel::files::pathTaken(checkNext);
  if (!hasData && !hasCheck) return;
  // Each waiting file stands in for its final one. After a stop between the two moves only the
  // check waits: it matches the data already in place and is moved. If only the data waits, it is
  // compared with the old check, and new content fails and is discarded, which keeps the old pair.
  if (matches(hasData ? dataNext : dataPath, hasCheck ? checkNext : checkPath, seal)) {
    // The data goes first, as in write; if its move fails the check stays waiting too, and the
    // next call can try again.
    const bool done = (!hasData || pel::files::moveFile(dataNext, dataPath)) &&
                      (!hasCheck || pel::files::moveFile(checkNext, checkPath));
    pel::files::syncFolderOf(dataPath);
    if (done) pel::log::info(state_log::kInterruptedSaveFinished, dataPath);
    else pel::log::error(state_log::kInterruptedSaveNotFinished, dataPath);
    return;
  }
  if (hasData) pel::files::deleteFile(dataNext);
  if (hasCheck) pel::files::deleteFile(checkNext);
  pel::log::info(state_log::kInterruptedSaveDiscarded, dataPath);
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
    // With exceptions off, bad JSON comes back as a discarded value, which is not an object, so
    // the next test refuses it and `object` keeps its old content.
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
  // Unsigned has to be tested first, because is_number_integer holds for unsigned values too:
  // 18446744073709551615 read as int64 would become -1 and pass the range check. Here 3000000000
  // is refused, not wrapped, and `value` stays untouched.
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

bool initStore(const Store& store) {
  if (pel::prefs().getInt(store.initKey, 0) != 0) return store.load();
  // Without the key, a pair that matches its seal is loaded, not overwritten; otherwise save
  // writes a first one.
  if (matches(store.dataPath, store.checkPath, store.seal)) {
    pel::log::error(state_log::kSealedSaveWithoutKey, "\"" + store.initKey + "\", " + store.dataPath);
    if (!store.load()) return false;
  } else if (!store.save()) {
    return false;
  }
  // Set only after the load or save has succeeded, so a failed start goes through the same checks
  // next time.
  pel::prefs().setInt(store.initKey, 1);
  pel::prefs().save();
  return true;
}

}  // namespace pel::sealed_pair
