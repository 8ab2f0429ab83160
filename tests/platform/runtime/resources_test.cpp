/*
 * Exercises a process-wide resource cache: a loader registered per type turns a path without
 * extension into an object, and later loads return the cached one. The first test runs a plain
 * loader through caching and unloading, the second a loader split into a preparation on worker
 * threads and a finish on the thread that loads. Both swap in temporary resource roots and put the
 * old ones back at the end. They clear the cache after registering their loaders, so that entries
 * left by an earlier test cannot answer a load.
 */
#include "platform/runtime/resources.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "platform/runtime/runtime_log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "support/temp_folder.h"

namespace pel {
namespace {

struct TextResource : Resource {
  std::string text;
};
// Its strong reference keeps the inner text in use for as long as the holder itself stays cached.
struct Holder : Resource {
  std::shared_ptr<TextResource> inner;
};

TEST(Resources, LoadsByPathWithoutExtensionCachesAndUnloadsWhatNothingHolds) {
  test::TempFolder first, second;
  auto old = paths::resourceRoots();
  paths::setResourceRoots({first.path(), second.path()});
  // The file lies under the second root only, so a load has to go on past a root that lacks it.
  files::createFolder(second.file("Surface"));
  ASSERT_TRUE(files::writeText(second.file("Surface/100000.txt"), "cover"));
  Resources::registerLoader<TextResource>({".txt"}, [](const std::string& file) {
    auto r = std::make_shared<TextResource>();
    files::readText(file, r->text);
    return r;
  });
  // Same extension and same path as the text loader, so entries must be told apart by type as well
  // as by path. This loader also calls load from inside a load, which the cache has to allow.
  Resources::registerLoader<Holder>({".txt"}, [](const std::string&) {
    auto h = std::make_shared<Holder>();
    h->inner = Resources::load<TextResource>("Surface/100000");
    return h;
  });
  Resources::clear();
  {
    auto a = Resources::load<TextResource>("Surface/100000");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text, "cover");
    EXPECT_EQ(a, Resources::load<TextResource>("Surface/100000"));
    auto h = Resources::load<Holder>("Surface/100000");
    EXPECT_EQ(Resources::unloadUnused(), 0);
  }
  // One pass would find only the holder free, as its inner pointer still holds the text. A count
  // of 2 needs the unloading to go on until nothing more comes free.
  EXPECT_EQ(Resources::unloadUnused(), 2);  // the holder, then what it held
  EXPECT_EQ(Resources::cachedCount(), 0);

  LogCapture log;
  EXPECT_EQ(Resources::load<TextResource>("Surface/100099"), nullptr);
  // A path that climbs out of the roots is reported like a missing file, which makes two lines
  // below.
  EXPECT_EQ(Resources::load<TextResource>("../etc/passwd"), nullptr);
  EXPECT_EQ(log.errorCount(runtime_log::kResourceNotFound), 2);
  paths::setResourceRoots(old);
}

// A two-step loader of text files that notes where each step ran; a file
// holding "broken" fails its preparation with an error line.
struct Steps {
  std::mutex mutex;
  std::vector<std::thread::id> prepared, finished;
  int preparations() {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int>(prepared.size());
  }
};

void registerSteps(Steps& steps) {
  Resources::registerSteps<TextResource>(
      {".txt"},
      [&steps](const std::string& file) -> Resources::Prepared {
        {
          // Several workers may prepare at the same time, so the list of thread ids needs the
          // lock.
          std::lock_guard<std::mutex> lock(steps.mutex);
          steps.prepared.push_back(std::this_thread::get_id());
        }
        auto text = std::make_shared<std::string>();
        files::readText(file, *text);
        if (*text == "broken") {
          log::error("test: cannot prepare " + file);
          return nullptr;
        }
        return text;
      },
      [&steps](const std::string&, Resources::Prepared prepared) -> std::shared_ptr<Resource> {
        steps.finished.push_back(std::this_thread::get_id());
        // A failed preparation is null; passing the null on makes the load fail instead of
        // dereferencing it.
        if (!prepared) return nullptr;
        auto r = std::make_shared<TextResource>();
        // The prepared value carries no type, so this cast must name exactly what the preparation
        // step made.
        r->text = *std::static_pointer_cast<std::string>(prepared);
        return r;
      });
}

TEST(Resources, PrefetchPreparesOnWorkersAndTheLoadFinishesWithTheSameResultAndLines) {
  test::TempFolder root;
  auto old = paths::resourceRoots();
  paths::setResourceRoots({root.path()});
  ASSERT_TRUE(files::writeText(root.file("a.txt"), "alpha"));
  ASSERT_TRUE(files::writeText(root.file("b.txt"), "beta"));
  ASSERT_TRUE(files::writeText(root.file("bad.txt"), "broken"));
  static Steps steps;  // outlives a dropped preparation still running
  registerSteps(steps);
  Resources::clear();
  {
    LogCapture early;  // a preparation's lines wait for its load
    Resources::prefetch({"a", "b", "bad", "missing", "a", "../a", "/a"});
    // Seven names give three preparations: a, b and bad. "missing" has no file, the second "a" is
    // a duplicate, and "../a" and "/a" are not accepted as resource paths.
    EXPECT_EQ(Resources::prefetchedCount(), 3);
    EXPECT_EQ(early.errorCount(), 0);
  }
  LogCapture log;
  auto a = Resources::load<TextResource>("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text, "alpha");
  EXPECT_EQ(Resources::load<TextResource>("b")->text, "beta");
  EXPECT_EQ(Resources::load<TextResource>("bad"), nullptr);
  EXPECT_EQ(log.errorCount("test: cannot prepare " + root.file("bad.txt")), 1);
  EXPECT_EQ(log.errorCount(runtime_log::kResourceNotLoaded, "\"bad\""), 1);
  EXPECT_EQ(Resources::load<TextResource>("missing"), nullptr);
  EXPECT_EQ(log.errorCount(runtime_log::kResourceNotFound), 1);
  // A load uses up its preparation, the failed one included.
  EXPECT_EQ(Resources::prefetchedCount(), 0);
  // Still three after the loads, so none of them prepared its file a second time.
  EXPECT_EQ(steps.preparations(), 3);
  for (std::thread::id id : steps.prepared) EXPECT_NE(id, std::this_thread::get_id());
  for (std::thread::id id : steps.finished) EXPECT_EQ(id, std::this_thread::get_id());

  // What is loaded is not prepared again; what is dropped is read again by
  // its load.
  Resources::prefetch({"a"});
  EXPECT_EQ(Resources::prefetchedCount(), 0);
  ASSERT_TRUE(files::writeText(root.file("c.txt"), "gamma"));
  Resources::prefetch({"c"});
  EXPECT_EQ(Resources::prefetchedCount(), 1);
  Resources::dropPrefetched();
  EXPECT_EQ(Resources::prefetchedCount(), 0);
  // The new content tells a fresh read from a leftover preparation, which would still say "gamma".
  ASSERT_TRUE(files::writeText(root.file("c.txt"), "gamma, again"));
  EXPECT_EQ(Resources::load<TextResource>("c")->text, "gamma, again");
  Resources::clear();
  paths::setResourceRoots(old);
}

}  // namespace
}  // namespace pel
