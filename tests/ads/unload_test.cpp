// Every ad request first frees the resources that nothing references.
#include <functional>
#include <ostream>

#include "ads_fixture.h"
#include "platform/runtime/resources.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "support/temp_folder.h"

namespace ads_test {
namespace {

// An empty resource type; its objects exist only to occupy an entry in the resource cache.
struct Blob : pel::Resource {};

struct StartCase {
  const char* name;
  std::function<void()> start;
  friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

// Points the process-wide resource roots at a temporary folder holding one file, blob.txt, and
// puts the old roots back afterwards so that later tests find them unchanged.
class UnloadBeforeRequest : public AdsTest, public ::testing::WithParamInterface<StartCase> {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    oldRoots_ = pel::paths::resourceRoots();
    pel::paths::setResourceRoots({content_.path()});
    ASSERT_TRUE(pel::files::writeText(content_.file("blob.txt"), "x"));
    // The loader ignores the path and returns an empty Blob, so only the presence of the file
    // matters. Clearing the cache afterwards makes the count of 1 in the test exact, whatever
    // earlier tests had loaded.
    pel::Resources::registerLoader<Blob>({".txt"}, [](const std::string&) { return std::make_shared<Blob>(); });
    pel::Resources::clear();
  }
  void TearDown() override {
    pel::Resources::clear();
    pel::paths::setResourceRoots(oldRoots_);
    AdsTest::TearDown();
  }
  pel::test::TempFolder content_;
  std::vector<std::string> oldRoots_;
};

TEST_P(UnloadBeforeRequest, FreesUnreferencedResources) {
  openScreen();
  auto held = pel::Resources::load<Blob>("blob");
  ASSERT_NE(held, nullptr);
  ASSERT_EQ(pel::Resources::cachedCount(), 1);
  // Dropping the test's own reference leaves the cache as the only holder. The entry counted just
  // before has to be gone after the start, which takes the count from 1 to 0.
  held.reset();
  GetParam().start();
  EXPECT_EQ(pel::Resources::cachedCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Starts, UnloadBeforeRequest,
                         ::testing::Values(StartCase{"VideoInterstitial", [] {
                                                       // This interstitial is a local object, separate from
                                                       // the one on the open screen.
                                                       obj_adIS ad;
                                                       ad.startAd();
                                                     }},
                                           StartCase{"NetworkInterstitial", [] { obj_adISStatic::startAd(); }},
                                           StartCase{"Rewarded", [] {
                                                       pel::random::script({1});
                                                       // The rewarded ad is looked up in the current scene,
                                                       // which is why the test opens the screen before
                                                       // calling start().
                                                       pel::Engine::current().scene()->findFirst<obj_Ad>()->startAd([](int) {});
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ads_test
