// Fixture of the gallery folder's tests: a temporary data folder with an
// empty preference store, a resource root of its own whose scenes the test
// writes (with empty stand-ins for the screens the components lead to), the
// wall clock held at a fixed instant under UTC, scripted ad services, a
// recording link opener and share sheet, a running engine with the input
// facade attached, no registration server, and every app-wide static the
// components touch (the deployment values among them) put back as it was
// after each test. GalleryTest runs without graphics; LayoutTest
// adds the shared headless GL context and the app's real content (its
// layouts and pictures) behind the test's own root.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "deployment/deployment.h"
#include "panels/register_types.h"
#include "platform/ads/installed.h"
#include "platform/ads/testing/scoped_ads.h"
#include "platform/ads/testing/scripted_ad_network.h"
#include "platform/ads/testing/scripted_video_ads.h"
#include "platform/runtime/engine.h"
#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"
#include "platform/input/input.h"
#include "platform/share/link_opener.h"
#include "platform/share/share_sheet.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "screens/gallery/register_types.h"
#include "state/util_ItemInfo.h"
#include "state/util_SaveData.h"
#include "state/util_SaveDataAds.h"
#include "state/wall_clock.h"
#include "support/gl_fixture.h"
#include "support/saved_net_statics.h"
#include "support/saved_statics.h"
#include "support/temp_folder.h"

namespace gallery_test {

// 2024-03-01 05:00:42 UTC.
inline constexpr std::int64_t kFixedSeconds = 1709251200 + 5 * 3600 + 42;
inline pel::WallClockReading fixedClock() { return {kFixedSeconds, 0}; }

template <class Base>
class GalleryFixture : public Base {
 protected:
  GalleryFixture() : ads_(&network_, &video_) {
    pel::registerPanelTypes();
    pel::registerGalleryTypes();
    pel::attachInput(engine_);
    pel::setShareSheet(&shares_);
    pel::setWallClockSource(&fixedClock);
    // No registration exchange unless a test points it at its own server.
    pel::Deployment deployment = savedDeployment_;
    deployment.registrationServer.clear();
    pel::setDeployment(deployment);
    if (const char* tz = std::getenv("TZ")) oldTz_ = tz;
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    pel::setLinkOpener(&links_);
    oldRoots_ = pel::paths::resourceRoots();
    pel::paths::setResourceRoots({content_.path()});
    pel::files::createFolder(content_.file("scenes"));
    // The screens the components under test lead to.
    writeLayout("S_Main", {{"objects", nlohmann::json::array()}});
    writeLayout("S_fingerEdit", {{"objects", nlohmann::json::array()}});
  }
  ~GalleryFixture() override {
    pel::setDeployment(savedDeployment_);
    pel::input().reset();
    pel::setShareSheet(nullptr);
    pel::paths::setResourceRoots(oldRoots_);
    pel::setLinkOpener(nullptr);
    pel::setWallClockSource(nullptr);
    if (oldTz_) ::setenv("TZ", oldTz_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

  void writeLayout(const std::string& name, const nlohmann::json& layout) {
    ASSERT_TRUE(pel::files::writeText(content_.file("scenes/" + name + ".json"), layout.dump()));
  }
  // Writes a one-object layout holding one component of `type` and opens it now.
  template <class T>
  T* openWith(const std::string& type, const std::string& sceneName = "under_test",
              nlohmann::json fields = nlohmann::json::object()) {
    writeLayout(sceneName, {{"objects",
                             {{{"name", "Host"}, {"components", {{{"type", type}, {"fields", fields}}}}}}}});
    EXPECT_TRUE(engine_.openSceneNow(sceneName));
    return engine_.scene() ? engine_.scene()->template findFirst<T>(true) : nullptr;
  }
  // The app's own layouts and pictures, behind the test's root (which keeps
  // only its stand-in for the scratch screen).
  void useRealContent() {
    pel::files::deleteFile(content_.file("scenes/S_Main.json"));
    std::vector<std::string> roots{content_.path()};
    for (const std::string& root : pel::paths::builtInResourceRoots()) roots.push_back(root);
    pel::paths::setResourceRoots(roots);
  }
  std::string sceneName() const { return engine_.scene() ? engine_.scene()->name() : ""; }
  // The preferences as persisted on disk (not the store's memory).
  static pel::Preferences persistedPrefs() {
    pel::Preferences stored(pel::paths::dataFolder() + "/preferences.json");
    stored.load();
    return stored;
  }
  static bool persistedPrefsExist() { return pel::files::fileExists(pel::paths::dataFolder() + "/preferences.json"); }

  pel::test::SavedStatics statics_;
  pel::test::SavedNetStatics netStatics_;
  pel::Deployment savedDeployment_ = pel::deployment();
  pel::test::TempDataFolder data_;
  pel::test::TempFolder content_;
  std::vector<std::string> oldRoots_;
  std::optional<std::string> oldTz_;
  pel::RecordingLinkOpener links_;
  pel::RecordingShareSheet shares_;
  pel::ads::testing::ScriptedAdNetwork network_;
  pel::ads::testing::ScriptedVideoAds video_;
  pel::ads::testing::ScopedAds ads_;
  pel::LogCapture log_;
  pel::Engine engine_;
};

using GalleryTest = GalleryFixture<::testing::Test>;
using LayoutTest = GalleryFixture<pel::test::GlTest>;

}  // namespace gallery_test
