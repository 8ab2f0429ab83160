// The fixture of a suite that runs the real binary and helper programs on a
// private X server: the server, started once for the suite and stopped after
// it; a temporary folder per test; the environment that points a program at
// the server (and at no D-Bus session bus); bounded runs of helper programs
// there (xdotool, import); and data folders whose configuration gives the
// test-ad service no fill, so no ad covers a screen. Base is the suite's own fixture (testing::Test, or
// GlTest for suites that also lay screens out in this process); SetUp fails
// the test when the server did not start.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/process.h"
#include "app/xvfb.h"
#include "platform/storage/files.h"
#include "support/temp_folder.h"

namespace pel::test {

template <class Base = testing::Test, int kScreenWidth = 1024, int kScreenHeight = 1280>
class XvfbTest : public Base {
 protected:
  static void SetUpTestSuite() {
    serverDir = std::make_unique<TempFolder>();
    server = std::make_unique<Xvfb>(serverDir->path(), kScreenWidth, kScreenHeight);
  }
  static void TearDownTestSuite() {
    server.reset();
    serverDir.reset();
  }
  void SetUp() override {
    Base::SetUp();
    ASSERT_TRUE(server->ready()) << server->problem();
  }

  // The session bus address names no bus: without one in the environment,
  // SDL's video start-up has libdbus fork the program to autolaunch a bus
  // (dbus-launch), a fork of a program with running threads that the tests
  // have no use for (under AddressSanitizer that child can hang on a lock).
  EnvChanges env() const {
    return {{"DISPLAY", server->display()},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"SDL_VIDEODRIVER", std::nullopt},
            {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + serverDir->file("no-session-bus")}};
  }
  // Runs a helper program on the server, for at most 20 seconds.
  Finished tool(const std::vector<std::string>& argv) {
    return runProgram(argv, env(), dir.path(), std::chrono::seconds(20));
  }
  // A new data folder `name` in the test's folder, with the no-fill configuration.
  std::string dataFolder(const std::string& name) {
    const std::string folder = dir.file(name);
    EXPECT_TRUE(files::createFolder(folder));
    EXPECT_TRUE(files::writeText(folder + "/config.json", R"({"testAds": {"fillRate": 0.0}})"));
    return folder;
  }

  static inline std::unique_ptr<TempFolder> serverDir;
  static inline std::unique_ptr<Xvfb> server;
  TempFolder dir;
};

}  // namespace pel::test
