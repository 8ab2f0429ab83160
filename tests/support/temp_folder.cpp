/*
 * Makes a uniquely named directory for a test and deletes it with its contents on destruction.
 * TempDataFolder builds on that: the base constructor runs first, so path() exists before the app
 * is pointed at it, and the derived destructor switches the app back before the base removes the
 * directory.
 */
#include "support/temp_folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"

namespace pel::test {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pelloria-test-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs the writable buffer.
  char* made = ::mkdtemp(pattern.data());
  path_ = made ? std::string(made) : std::string("/tmp/pelloria-test-fallback");
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Folders a test made read-only must become writable again to be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  // The iterator visits only what is inside the folder, so the folder itself is handled
  // separately.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

TempDataFolder::TempDataFolder() : previous_(paths::dataFolder()) {
  paths::setDataFolder(path());
  prefs().deleteAll();
  prefs().setFile(path() + "/preferences.json");
}

TempDataFolder::~TempDataFolder() {
  prefs().deleteAll();
  paths::setDataFolder(previous_);
  prefs().setFile(previous_ + "/preferences.json");
}

}  // namespace pel::test
