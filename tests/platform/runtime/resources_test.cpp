#include "platform/runtime/resources.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "support/temp_folder.h"

namespace pel {
namespace {

struct TextResource : Resource {
  std::string text;
};
struct Holder : Resource {
  std::shared_ptr<TextResource> inner;
};

TEST(Resources, LoadsByPathWithoutExtensionCachesAndUnloadsWhatNothingHolds) {
  test::TempFolder first, second;
  auto old = paths::resourceRoots();
  paths::setResourceRoots({first.path(), second.path()});
  files::createFolder(second.file("Surface"));
  ASSERT_TRUE(files::writeText(second.file("Surface/100000.txt"), "cover"));
  Resources::registerLoader<TextResource>({".txt"}, [](const std::string& file) {
    auto r = std::make_shared<TextResource>();
    files::readText(file, r->text);
    return r;
  });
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
  EXPECT_EQ(Resources::unloadUnused(), 2);  // the holder, then what it held
  EXPECT_EQ(Resources::cachedCount(), 0);

  LogCapture log;
  EXPECT_EQ(Resources::load<TextResource>("Surface/100099"), nullptr);
  EXPECT_EQ(Resources::load<TextResource>("../etc/passwd"), nullptr);
  EXPECT_EQ(log.errorCount("not found"), 2);
  paths::setResourceRoots(old);
}

}  // namespace
}  // namespace pel
