#include "platform/share/share_sheet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "platform/share/quiet_spawn.h"
#include "platform/share/share_log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"

namespace pel {
namespace {

ShareSheet*& chosenSheet() {
  static ShareSheet* sheet = nullptr;
  return sheet;
}

constexpr std::string_view kEntryPrefix = "share-";

// What a share hands over: a picture, or a film.
constexpr std::array<std::string_view, 3> kSharedKinds = {".png", ".mp4", ".webm"};

// The outbox's ending for a shared file: its own when it is a kind shared,
// ".png" otherwise.
std::string sharedKindOf(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  for (std::string_view kind : kSharedKinds)
    if (extension == kind) return extension;
  return ".png";
}

// N of an outbox file "share-N.png" or "share-N.txt" (0 for anything else).
unsigned entryNumber(const std::string& fileName, std::string_view extension) {
  // The prefix ends in '-' and the extensions start with '.', so the two cannot overlap and the
  // length below cannot wrap.
  if (!fileName.starts_with(kEntryPrefix) || !fileName.ends_with(extension)) return 0;
  const std::string_view digits =
      std::string_view(fileName).substr(kEntryPrefix.size(), fileName.size() - kEntryPrefix.size() - extension.size());
  unsigned n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole middle must be a number: "share-12.png" gives 12, while "share-12a.png" stops early,
  // "share-.png" has no digits and a number too large for unsigned overflows, and these give 0.
  return ec == std::errc() && end == digits.data() + digits.size() ? n : 0;
}

struct Entries {
  std::map<unsigned, std::string_view> pictures;  // N and ending of every share-N.png (or film)
  std::set<unsigned> texts;                       // N of every share-N.txt
};

Entries entriesOf(const std::string& outbox) {
  Entries entries;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(outbox, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    for (std::string_view kind : kSharedKinds)
      if (unsigned n = entryNumber(name, kind)) entries.pictures.emplace(n, kind);
    if (unsigned n = entryNumber(name, ".txt")) entries.texts.insert(n);
  }
  return entries;
}

std::string entryBase(const std::string& outbox, unsigned n) {
  return outbox + "/" + std::string(kEntryPrefix) + std::to_string(n);
}

// Keeps the newest kOutboxEntries complete entries and drops the rest, and
// every text left without its picture by a share that did not complete.
void prune(const std::string& outbox) {
  const Entries entries = entriesOf(outbox);
  std::size_t surplus = entries.pictures.size() > kOutboxEntries ? entries.pictures.size() - kOutboxEntries : 0;
  for (auto it = entries.pictures.begin(); surplus > 0; ++it, --surplus) {
    // The picture first: without it the entry no longer counts as complete.
    files::deleteFile(entryBase(outbox, it->first) + std::string(it->second));
    files::deleteFile(entryBase(outbox, it->first) + ".txt");
  }
  for (unsigned n : entries.texts) {
    if (!entries.pictures.count(n)) files::deleteFile(entryBase(outbox, n) + ".txt");
  }
}

}  // namespace

DesktopShareSheet::DesktopShareSheet(std::string opener) : opener_(std::move(opener)) {}

std::string DesktopShareSheet::outboxFolder() { return paths::dataFolder() + "/outbox"; }

bool DesktopShareSheet::share(std::string_view text, std::string_view link, const std::string& imagePath,
                              std::string_view) {
  reapEnded();
  lastPlaced_.clear();
  std::vector<std::uint8_t> picture;
  if (!files::readBytes(imagePath, picture)) {
    log::error(share_log::kPictureUnreadable, imagePath);
    return false;
  }
  const std::string outbox = outboxFolder();
  if (!files::createFolder(outbox)) {
    log::error(share_log::kOutboxNotCreated, outbox);
    return false;
  }
  const Entries entries = entriesOf(outbox);
  const unsigned last = std::max(entries.pictures.empty() ? 0u : entries.pictures.rbegin()->first,
                                 entries.texts.empty() ? 0u : *entries.texts.rbegin());
  const std::string base = entryBase(outbox, last + 1);
  const std::string message = shareMessage(text, link);
  const std::string placed = base + sharedKindOf(imagePath);
  // The text first, the picture last: an entry with its picture is complete.
  if (!files::replaceAtomically(base + ".txt", message) || !files::replaceAtomically(placed, picture)) {
    files::deleteFile(base + ".txt");
    log::error(share_log::kOutboxNotWritten, outbox);
    return false;
  }
  prune(outbox);
  log::info(share_log::kPlaced, placed);
  lastPlaced_ = placed;
  if (!opener_.empty()) startOpener(placed, message);
  return true;
}

void DesktopShareSheet::startOpener(const std::string& picture, const std::string& message) {
  int error = 0;
  const pid_t pid = spawnQuietly({opener_, picture, message}, error);
  // A failed start leaves lastPlaced_ set, because the entry is already in the outbox.
  if (pid < 0) {
    log::error(share_log::kShareOpenerNotStarted, opener_ + ": " + std::strerror(error));
    return;
  }
  children_.push_back(pid);
}

void DesktopShareSheet::reapEnded() { reapEndedChildren(children_); }

void DesktopShareSheet::waitForChildren() { waitForAllChildren(children_); }

DesktopShareSheet& desktopShareSheet() {
  static DesktopShareSheet desktop;
  return desktop;
}

ShareSheet& shareSheet() {
  ShareSheet* chosen = chosenSheet();
  return chosen ? *chosen : desktopShareSheet();
}

void setShareSheet(ShareSheet* sheet) { chosenSheet() = sheet; }

}  // namespace pel
