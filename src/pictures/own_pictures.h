// Own pictures: the player's photos and drawings made into cards, kept in
// the data folder in files of their own under "own/", apart from the item
// save data (which knows nothing of them):
//
//   own/pictures.json   the list: {"next": <next id>, "pictures": [{"id": <id>,
//                       "pattern": <pattern id>, "saved": 0 | 1}, ...]},
//                       oldest first
//   own/<id>.png        the cover, 720 x 1080
//   own/<id>_tile.png   its gallery tile
//   own/<id>_lines.png  its line weights, for the progress over the drawing
//   own/st<id>.png      its saved scratch state, once there is one
//
// Ids start at kFirstID and are never given twice (the list keeps the next
// one), so a deleted picture's strokes or marks cannot reach a new one.
// Every file is written through a temporary file and a rename. add() writes
// the picture's files first and the list last: the list is the moment the
// picture exists, and a failure at any step removes what that add wrote, so
// nothing half-written is left. remove() takes the picture off the list first,
// then deletes its files. At most kMaxPictures are kept.
//
// The list is read from its file at every call (it is small), so nothing
// goes stale when the data folder changes. A list that cannot be read is an
// error line and reads as empty, and add() then refuses rather than
// overwrite it. Main thread only; nothing throws.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pel::own {

constexpr std::int32_t kFirstID = 500000;
constexpr std::int32_t kLastID = 599999;
constexpr int kMaxPictures = 50;
constexpr std::int32_t kDefaultPattern = 200000;

// The player's texts for the two reasons an add can fail.
inline constexpr char kFullText[] = "You have 50 own pictures, as many as there can be. Delete one to add another.";
inline constexpr char kStorageText[] =
    "The picture could not be saved: the storage is full or cannot be written. Nothing was added.";

struct OwnPicture {
  std::int32_t id = 0;
  std::int32_t pattern = kDefaultPattern;
  bool saved = false;
  bool operator==(const OwnPicture&) const = default;
};

bool isOwnPicture(std::int32_t id);

std::string folder();
std::string listPath();
std::string coverPath(std::int32_t id);
std::string tilePath(std::int32_t id);
std::string linesPath(std::int32_t id);
std::string statePath(std::int32_t id);

// Every own picture, oldest first.
std::vector<OwnPicture> list();
// The picture with `id`, or one with id 0 when there is none.
OwnPicture find(std::int32_t id);

enum class AddResult { Added, Full, StorageFailed };
// Adds a picture from its cover's, tile's and (when given) line weights' PNG
// files; `id` receives its id.
AddResult add(std::span<const std::uint8_t> coverPng, std::span<const std::uint8_t> tilePng, std::int32_t& id,
              std::span<const std::uint8_t> linesPng = {});
// Takes the picture off the list and deletes its files; false when it was
// not there or the list could not be written (then nothing changed).
bool remove(std::int32_t id);
// Records the picture's pattern / whether it has a saved scratch state;
// false when it is not there or the list could not be written.
bool setPattern(std::int32_t id, std::int32_t pattern);
bool setSaved(std::int32_t id, bool saved = true);

}  // namespace pel::own
