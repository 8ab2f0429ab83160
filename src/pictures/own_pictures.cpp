/*
 * Keeps the player's own pictures as files plus one JSON list that says which of them exist. Each
 * call reads the list afresh, and a change edits that copy and writes the whole list back, so no
 * state lives in memory between calls. The order of writes carries the consistency: add() writes
 * the image files before the list, and remove() writes the list before it deletes files.
 */
#include "pictures/own_pictures.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "pictures/pictures_log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"

namespace pel::own {

namespace {

struct List {
  std::int32_t next = kFirstID;
  std::vector<OwnPicture> pictures;
};

// The list on disk; false (after an error line) when a file is there but
// cannot be read as one. No file is an empty list.
bool readList(List& out) {
  out = {};
  const std::string path = listPath();
  if (!files::fileExists(path)) return true;
  std::string text;
  if (!files::readText(path, text)) {
    log::error(pictures_log::kIndexUnreadable, path);
    return false;
  }
  // With exceptions off, a parse error gives a discarded value, which is not an object and so ends
  // in the error branch below.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc.contains("next") || !doc["next"].is_number_integer() || !doc.contains("pictures") ||
      !doc["pictures"].is_array()) {
    log::error(pictures_log::kIndexUnreadable, path);
    return false;
  }
  out.next = doc["next"].get<std::int32_t>();
  for (const nlohmann::json& entry : doc["pictures"]) {
    // One bad entry is skipped without failing the list; the next writeList() then leaves it out
    // of the file.
    if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer()) continue;
    OwnPicture p;
    p.id = entry["id"].get<std::int32_t>();
    if (!isOwnPicture(p.id)) continue;
    if (entry.contains("pattern") && entry["pattern"].is_number_integer()) p.pattern = entry["pattern"].get<std::int32_t>();
    p.saved = entry.contains("saved") && entry["saved"].is_number_integer() && entry["saved"].get<int>() == 1;
    out.pictures.push_back(p);
  }
  return true;
}

bool writeList(const List& list) {
  // The ordered type keeps the keys in the order they are set here.
  nlohmann::ordered_json doc;
  doc["next"] = list.next;
  doc["pictures"] = nlohmann::ordered_json::array();
  for (const OwnPicture& p : list.pictures)
    doc["pictures"].push_back({{"id", p.id}, {"pattern", p.pattern}, {"saved", p.saved ? 1 : 0}});
  if (files::createFolder(folder()) && files::replaceAtomically(listPath(), doc.dump())) return true;
  log::error(pictures_log::kWriteFailed, listPath());
  return false;
}

// Applies a change to the first entry with this id and writes the list; an id that is not listed
// returns false and writes nothing.
template <class Change>
bool changePicture(std::int32_t id, Change change) {
  List list;
  if (!readList(list)) return false;
  for (OwnPicture& p : list.pictures)
    if (p.id == id) {
      change(p);
      return writeList(list);
    }
  return false;
}

// A file that is not there is no error, since line weights are optional and a picture may have no
// saved state.
void removeFile(const std::string& path) {
  if (files::fileExists(path) && !files::deleteFile(path)) log::error(pictures_log::kRemoveFailed, path);
}

}  // namespace

bool isOwnPicture(std::int32_t id) { return id >= kFirstID && id <= kLastID; }

std::string folder() { return paths::dataFolder() + "/own"; }
std::string listPath() { return folder() + "/pictures.json"; }
std::string coverPath(std::int32_t id) { return folder() + "/" + std::to_string(id) + ".png"; }
std::string tilePath(std::int32_t id) { return folder() + "/" + std::to_string(id) + "_tile.png"; }
std::string linesPath(std::int32_t id) { return folder() + "/" + std::to_string(id) + "_lines.png"; }
// remove() builds the strokes file's name from the same "st" and id, so the two have to change
// together.
std::string statePath(std::int32_t id) { return folder() + "/st" + std::to_string(id) + ".png"; }

std::vector<OwnPicture> list() {
  List list;
  // The result can be ignored: on failure the list is still empty, as entries are added only after
  // the checks that can fail.
  readList(list);
  return list.pictures;
}

OwnPicture find(std::int32_t id) {
  for (const OwnPicture& p : list())
    if (p.id == id) return p;
  // Id 0 lies outside the own range, so it cannot be mistaken for a picture.
  return {0};
}

AddResult add(std::span<const std::uint8_t> coverPng, std::span<const std::uint8_t> tilePng, std::int32_t& id,
              std::span<const std::uint8_t> linesPng) {
  List list;
  if (!readList(list)) return AddResult::StorageFailed;
  if (static_cast<int>(list.pictures.size()) >= kMaxPictures) return AddResult::Full;
  // The next id no picture has (a list edited by hand may name one).
  std::int32_t next = std::max(list.next, kFirstID);
  // With next at 500003 and an entry 500010 in the list, the new id is 500011.
  for (const OwnPicture& p : list.pictures) next = std::max(next, p.id + 1);
  // Ids are not reused, so they can run out below kMaxPictures; 600000 is the first one refused.
  if (!isOwnPicture(next)) return AddResult::Full;

  const std::string cover = coverPath(next), tile = tilePath(next), lines = linesPath(next);
  // Stops at the first failure, and the list is then not written either.
  const bool written = files::createFolder(folder()) && files::replaceAtomically(cover, coverPng) &&
                       files::replaceAtomically(tile, tilePng) &&
                       (linesPng.empty() || files::replaceAtomically(lines, linesPng));
  if (!written) log::error(pictures_log::kWriteFailed, cover);
  list.pictures.push_back({next, kDefaultPattern, false});
  list.next = next + 1;
  if (!written || !writeList(list)) {
    // These paths belong to an id no listed picture has, so clearing them touches no other
    // picture.
    removeFile(cover);
    removeFile(tile);
    removeFile(lines);
    return AddResult::StorageFailed;
  }
  // Set only on success; after a failure the caller's id is unchanged.
  id = next;
  return AddResult::Added;
}

bool remove(std::int32_t id) {
  List list;
  if (!readList(list)) return false;
  const auto gone = std::erase_if(list.pictures, [id](const OwnPicture& p) { return p.id == id; });
  // Files go only once the list without the picture is stored; if that write fails, the picture
  // keeps its files.
  if (gone == 0 || !writeList(list)) return false;
  removeFile(coverPath(id));
  removeFile(tilePath(id));
  removeFile(linesPath(id));
  removeFile(statePath(id));
  // The time-lapse keeps its strokes beside the saved state, by its name.
  removeFile(paths::dataFolder() + "/strokes/st" + std::to_string(id) + ".strokes");
  return true;
}

bool setPattern(std::int32_t id, std::int32_t pattern) {
  return changePicture(id, [pattern](OwnPicture& p) { p.pattern = pattern; });
}

bool setSaved(std::int32_t id, bool saved) {
  return changePicture(id, [saved](OwnPicture& p) { p.saved = saved; });
}

}  // namespace pel::own
