#include "platform/runtime/resources.h"

#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"

namespace pel {
namespace {
struct LoaderEntry {
  std::vector<std::string> extensions;
  Resources::Loader load;
};
std::map<std::type_index, LoaderEntry>& loaders() {
  static std::map<std::type_index, LoaderEntry> table;
  return table;
}
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Resource>>& cache() {
  static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Resource>> entries;
  return entries;
}
}  // namespace

void Resources::registerLoaderFor(std::type_index type, std::vector<std::string> extensions, Loader load) {
  loaders()[type] = {std::move(extensions), std::move(load)};
}

std::string Resources::find(const std::string& path, const std::vector<std::string>& extensions) {
  if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') return {};
  for (const std::string& root : paths::resourceRoots()) {
    for (const std::string& ext : extensions) {
      std::string file = root + "/" + path + ext;
      if (files::fileExists(file)) return file;
    }
  }
  return {};
}

std::shared_ptr<Resource> Resources::loadFor(std::type_index type, const std::string& path) {
  auto key = std::make_pair(type, path);
  if (auto it = cache().find(key); it != cache().end()) return it->second;
  auto loader = loaders().find(type);
  if (loader == loaders().end()) {
    log::error("resources: no loader for the type asked for \"" + path + "\"");
    return nullptr;
  }
  const std::string file = find(path, loader->second.extensions);
  if (file.empty()) {
    log::error("resources: resource \"" + path + "\" not found");
    return nullptr;
  }
  std::shared_ptr<Resource> made = loader->second.load(file);
  if (!made) {
    log::error("resources: resource \"" + path + "\" could not be loaded from " + file);
    return nullptr;
  }
  made->setResourcePath(path);
  cache()[key] = made;
  return made;
}

int Resources::unloadUnused() {
  // Repeat until nothing more goes: freeing one entry (a sprite) can leave
  // another (its texture) unreferenced.
  int freed = 0;
  for (bool again = true; again;) {
    again = false;
    for (auto it = cache().begin(); it != cache().end();) {
      if (it->second.use_count() == 1) {
        it = cache().erase(it);
        ++freed;
        again = true;
      } else {
        ++it;
      }
    }
  }
  return freed;
}

void Resources::clear() { cache().clear(); }
int Resources::cachedCount() { return static_cast<int>(cache().size()); }

}  // namespace pel
