// Resources: read-only assets loaded by path from the resource folders.
//
// A resource path carries no extension ("Surface/100000"); the loader
// registered for the requested type tries its extensions in each resource
// root in order (paths::resourceRoots()). Loaded resources are cached per type
// and path and handed out as shared pointers. A missing or unreadable resource
// is an error line naming the path and an empty pointer, never a crash.
// unloadUnused() frees every cached entry that nothing outside the cache holds.
//
// A loader may come in two steps (registerSteps): a preparation that only
// reads and decodes the file, and a finish that makes the resource on the
// loading thread. prefetch() runs the preparations of many paths side by side
// on the workers ahead of their loads (a screen's pictures while it is read,
// or while the graphics context starts); a load then finishes a prepared
// result instead of reading the file, with the same result and error lines.
// Everything but the preparations runs on the main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace pel {

// Base of everything the cache holds.
class Resource {
 public:
  virtual ~Resource() = default;
  // The path it was loaded by ("" for resources made in code).
  const std::string& resourcePath() const { return resourcePath_; }
  void setResourcePath(std::string path) { resourcePath_ = std::move(path); }

 private:
  std::string resourcePath_;
};

class Resources {
 public:
  // Builds a resource from a found file; returns null (after its own error
  // line) when the file cannot be used.
  using Loader = std::function<std::shared_ptr<Resource>(const std::string& file)>;
  // What a preparation made of a file; null when it failed (after its error
  // lines). It must touch nothing but the file and its own result.
  using Prepared = std::shared_ptr<void>;
  using Prepare = std::function<Prepared(const std::string& file)>;
  using Finish = std::function<std::shared_ptr<Resource>(const std::string& file, Prepared prepared)>;

  // Registers the loader of type T with the file extensions it reads (with
  // the dot, tried in order). A later registration for T replaces the earlier.
  template <class T, class F>
  static void registerLoader(std::vector<std::string> extensions, F&& load) {
    registerLoaderFor(typeid(T), std::move(extensions),
                      [load = std::forward<F>(load)](const std::string& file) -> std::shared_ptr<Resource> {
                        return load(file);
                      });
  }

  // Registers a two-step loader for type T (see above); a load without a
  // prefetch runs both steps at once.
  template <class T>
  static void registerSteps(std::vector<std::string> extensions, Prepare prepare, Finish finish) {
    registerStepsFor(typeid(T), std::move(extensions), std::move(prepare), std::move(finish));
  }

  // Starts the preparation, on the workers, of each path that names a file of
  // a type with a two-step loader and is not already loaded or being prepared;
  // other paths are skipped without an error line.
  static void prefetch(const std::vector<std::string>& paths);
  // Forgets the prepared results no load has taken, but those held (below);
  // a preparation still running finishes on its own and its result is dropped.
  static void dropPrefetched();
  // A hold on the prepared result of `path` for type T, for a load that comes
  // later (a deferred sprite's texture): while a hold lives, dropPrefetched()
  // keeps that result. Holds of one type and path are one shared token.
  template <class T>
  static std::shared_ptr<void> holdPrefetched(const std::string& path) {
    return holdPrefetchedFor(typeid(T), path);
  }
  // Number of prepared results waiting for their load.
  static int prefetchedCount();

  // The cached or newly loaded resource, or null after an error line.
  template <class T>
  static std::shared_ptr<T> load(const std::string& path) {
    return std::static_pointer_cast<T>(loadFor(typeid(T), path));
  }

  // The first existing file for `path` among the resource roots with one of
  // the extensions, or "" when there is none.
  static std::string find(const std::string& path, const std::vector<std::string>& extensions);

  // Drops every cached entry that nothing else references; returns how many.
  static int unloadUnused();
  // Drops the whole cache and the prepared results (entries still held
  // elsewhere stay alive there).
  static void clear();
  // Number of cached entries.
  static int cachedCount();

 private:
  static void registerLoaderFor(std::type_index type, std::vector<std::string> extensions, Loader load);
  static void registerStepsFor(std::type_index type, std::vector<std::string> extensions, Prepare prepare,
                               Finish finish);
  static std::shared_ptr<Resource> loadFor(std::type_index type, const std::string& path);
  static std::shared_ptr<void> holdPrefetchedFor(std::type_index type, const std::string& path);
};

}  // namespace pel
