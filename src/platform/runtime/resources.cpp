/*
 * Loads resources through a cache keyed by type and path, with an optional head start on worker
 * threads. prefetch posts the preparation step and files its result under the same key; loadFor
 * looks in the cache, then among the preparations, and only then reads the file itself. Holds are
 * weak references that decide which preparations survive dropPrefetched. The tables are used
 * without locks, so they belong to the main thread, and workers touch only the shared result and
 * log lines.
 */
#include "platform/runtime/resources.h"

#include <future>

#include "platform/jobs/workers.h"
#include "platform/runtime/runtime_log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"

namespace pel {
namespace {
struct LoaderEntry {
  std::vector<std::string> extensions;
  Resources::Loader load;
  Resources::Prepare prepare;  // set for a two-step loader
  Resources::Finish finish;
};

// A preparation under way or done: its result and the lines it wrote.
struct Preparation {
  // Kept so that finish gets the very file that was prepared, without a second search of the
  // roots.
  std::string file;
  std::shared_ptr<Resources::Prepared> result;
  std::shared_ptr<std::vector<LogLine>> lines;
  std::future<void> done;
};
using Key = std::pair<std::type_index, std::string>;
std::map<std::type_index, LoaderEntry>& loaders() {
  static std::map<std::type_index, LoaderEntry> table;
  return table;
}
std::map<Key, std::shared_ptr<Resource>>& cache() {
  static std::map<Key, std::shared_ptr<Resource>> entries;
  return entries;
}
std::map<Key, Preparation>& preparations() {
  static std::map<Key, Preparation> entries;
  return entries;
}
// The holds on prepared results (Resources::holdPrefetched).
std::map<Key, std::weak_ptr<void>>& holds() {
  // Weak, so the table does not itself keep a hold alive; only the callers' shared pointers do.
  static std::map<Key, std::weak_ptr<void>> entries;
  return entries;
}
}  // namespace

void Resources::registerLoaderFor(std::type_index type, std::vector<std::string> extensions, Loader load) {
  loaders()[type] = {std::move(extensions), std::move(load), nullptr, nullptr};
}

void Resources::registerStepsFor(std::type_index type, std::vector<std::string> extensions, Prepare prepare,
                                 Finish finish) {
  // The combined loader copies both steps, which has to happen before the next line moves them
  // into the entry.
  Loader load = [prepare, finish](const std::string& file) { return finish(file, prepare(file)); };
  loaders()[type] = {std::move(extensions), std::move(load), std::move(prepare), std::move(finish)};
}

void Resources::prefetch(const std::vector<std::string>& paths) {
  for (const auto& [type, loader] : loaders()) {
    if (!loader.prepare) continue;
    for (const std::string& path : paths) {
      Key key{type, path};
      if (cache().count(key) || preparations().count(key)) continue;
      std::string file = find(path, loader.extensions);
      if (file.empty()) continue;
      Preparation p{file, std::make_shared<Prepared>(), std::make_shared<std::vector<LogLine>>(), {}};
      // The job captures its own copies and shared pointers, not `p`, so it can finish after the
      // entry has been moved or dropped. Its log lines are collected for loadFor to replay.
      p.done = workers::post([prepare = loader.prepare, file, result = p.result, lines = p.lines] {
        LogHold hold;
        *result = prepare(file);
        *lines = hold.take();
      });
      preparations().emplace(std::move(key), std::move(p));
    }
  }
}

void Resources::dropPrefetched() {
  // Expired holds go first, because the second pass takes mere presence in the table as a living
  // hold.
  std::erase_if(holds(), [](const auto& entry) { return entry.second.expired(); });
  std::erase_if(preparations(), [](const auto& entry) { return !holds().count(entry.first); });
}

std::shared_ptr<void> Resources::holdPrefetchedFor(std::type_index type, const std::string& path) {
  // Two calls for one key share a token while either caller keeps it. Once the last copy is gone,
  // lock() gives null and a new token fills the slot. The int in it carries no meaning.
  std::weak_ptr<void>& slot = holds()[Key{type, path}];
  std::shared_ptr<void> hold = slot.lock();
  if (!hold) {
    hold = std::make_shared<int>(0);
    slot = hold;
  }
  return hold;
}
int Resources::prefetchedCount() { return static_cast<int>(preparations().size()); }

std::string Resources::find(const std::string& path, const std::vector<std::string>& extensions) {
  // Refuses absolute paths and any path with two dots in a row, even inside a name such as "a..b".
  if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') return {};
  // Roots take precedence over extensions: with extensions .a and .b, a .b file in the first root
  // wins over a .a file in the second.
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
    log::error(runtime_log::kNoLoader, "\"" + path + "\"");
    return nullptr;
  }
  std::string file;
  std::shared_ptr<Resource> made;
  // The check for finish matters when a one-step loader has replaced a two-step one: a leftover
  // preparation is then ignored and the file is loaded directly.
  if (auto prepared = preparations().find(key); prepared != preparations().end() && loader->second.finish) {
    Preparation p = std::move(prepared->second);
    // Removed before use, so a prepared result serves one load, whether or not finish succeeds.
    preparations().erase(prepared);
    // The worker may still be writing; result and lines can be read only after this wait.
    p.done.wait();
    // Replayed before finish runs, so the lines come in the same order as in an unprepared load.
    log::replay(*p.lines);
    file = p.file;
    made = loader->second.finish(file, std::move(*p.result));
  } else {
    file = find(path, loader->second.extensions);
    if (file.empty()) {
      log::error(runtime_log::kResourceNotFound, "\"" + path + "\"");
      return nullptr;
    }
    made = loader->second.load(file);
  }
  // Failures are not cached, so the next load of this path tries again and logs again.
  if (!made) {
    log::error(runtime_log::kResourceNotLoaded, "\"" + path + "\" from " + file);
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
      // A count of 1 is the cache's own pointer. If a texture's key sorts before its sprite's, the
      // first pass sees the texture at 2 and frees the sprite, the second frees the texture, and a
      // third finds nothing: freed is 2.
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

void Resources::clear() {
  cache().clear();
  preparations().clear();
  // Tokens still held by callers stop protecting anything after this; a later prefetch needs a new
  // hold. Registered loaders stay.
  holds().clear();
}
int Resources::cachedCount() { return static_cast<int>(cache().size()); }

}  // namespace pel
