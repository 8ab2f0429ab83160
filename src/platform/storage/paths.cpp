/*
 * Works out the app's folders from the environment and from build macros, and holds the ones in
 * force. Each current value is a function-local static that is filled from its default on first
 * use, so later changes to the environment are not noticed. The setters overwrite that same
 * static, so a reference obtained earlier from a getter shows the new value.
 */
#include "platform/storage/paths.h"

#include <cstdlib>

namespace pel::paths {
namespace {
// The size test keeps the root folder: "/a//" becomes "/a", but "//" stops at "/".
std::string stripSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}
std::string& currentDataFolder() {
  static std::string folder = defaultDataFolder();
  return folder;
}
std::string& currentApplicationDataFolder() {
  static std::string folder = defaultApplicationDataFolder();
  return folder;
}
std::vector<std::string>& currentRoots() {
  static std::vector<std::string> roots = builtInResourceRoots();
  return roots;
}
}  // namespace

std::string defaultDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return stripSlash(std::string(xdg) + "/pelloria");
  const char* home = std::getenv("HOME");
  if (home && *home) return stripSlash(std::string(home) + "/.local/share/pelloria");
  // With neither variable set or non-empty, the folder is relative to the working directory.
  return "pelloria-data";
}

const std::string& dataFolder() { return currentDataFolder(); }
void setDataFolder(std::string folder) { currentDataFolder() = stripSlash(std::move(folder)); }

std::string defaultApplicationDataFolder() { return stripSlash(PELLORIA_APP_DATA_DIR); }
const std::string& applicationDataFolder() { return currentApplicationDataFolder(); }
void setApplicationDataFolder(std::string folder) { currentApplicationDataFolder() = stripSlash(std::move(folder)); }

std::string withHomeAsTilde(const std::string& path, const std::string& home) {
  const std::string folder = stripSlash(home);
  // An empty home or "/" would match every absolute path, so both leave the path alone.
  if (folder.empty() || folder == "/" || path.rfind(folder, 0) != 0) return path;
  if (path.size() == folder.size()) return "~";
  // The prefix must end at a folder boundary: with home "/home/me", "/home/me/x" gives "~/x" while
  // "/home/meg" stays whole.
  return path[folder.size()] == '/' ? "~" + path.substr(folder.size()) : path;
}

std::string withHomeAsTilde(const std::string& path) {
  const char* home = std::getenv("HOME");
  return withHomeAsTilde(path, home ? home : "");
}

const std::vector<std::string>& resourceRoots() { return currentRoots(); }
void setResourceRoots(std::vector<std::string> roots) {
  for (auto& r : roots) r = stripSlash(std::move(r));
  currentRoots() = std::move(roots);
}
std::vector<std::string> builtInResourceRoots() {
  return {PELLORIA_CONTENT_DIR, PELLORIA_GENERATED_DIR};
}

}  // namespace pel::paths
