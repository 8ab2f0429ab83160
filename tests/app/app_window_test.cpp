// The real pelloria binary in a window on a private X server (Xvfb): the
// first screen shows, a click from a real X input tool lands where the
// pointer is, a termination signal is a normal quit, and the recorded
// session replays headless to the same picture.
#include <gtest/gtest.h>

#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include "app/picture.h"
#include "app/process.h"
#include "app/xvfb_test.h"
#include "platform/storage/files.h"
#include "support/temp_folder.h"

namespace pel::test {
namespace {
using std::chrono::seconds;

class AppWindow : public XvfbTest<> {
 protected:

  // Starts the app in a window and waits until the window shows a drawn
  // frame (so input reaches it); empty id when none did within 20 s.
  std::string startApp(std::vector<std::string> args) {
    args.insert(args.begin(), PELLORIA_BINARY);
    app = std::make_unique<Process>(args, env(), dir.path());
    std::string id;
    pollUntil(
        [&] {
          const Finished f = tool({"xdotool", "search", "--onlyvisible", "--name", "^Pelloria$"});
          if (f.exitCode == 0 && !f.out.empty()) id = f.out.substr(0, f.out.find('\n'));
          return !id.empty() || !app->running();
        },
        seconds(20));
    Picture picture;
    if (id.empty() || !pollUntil([&] { return screenshot(id, picture) && picture.colourCount() > 1; }, seconds(20)))
      return {};
    return id;
  }
  bool screenshot(const std::string& window, Picture& picture) {
    const std::string file = dir.file("window.png");
    return tool({"import", "-window", window, "png:" + file}).exitCode == 0 && picture.load(file);
  }

  std::unique_ptr<Process> app;
};

TEST_F(AppWindow, FirstScreenFillsAPortraitWindow) {
  const std::string window = startApp({"--data-dir", dir.file("data")});
  ASSERT_FALSE(window.empty()) << app->wait(seconds(5)).err;
  ASSERT_EQ(tool({"xdotool", "mousemove", "--window", window, "270", "480", "click", "1"}).exitCode, 0);
  // Not blank: more than one colour, and the expected size.
  Picture picture;
  ASSERT_TRUE(screenshot(window, picture));
  EXPECT_GT(picture.colourCount(), 1);
  EXPECT_EQ(picture.width, 540);
  EXPECT_EQ(picture.height, 960);
  app->signal(SIGTERM);
  const Finished f = app->wait(seconds(20));
  EXPECT_EQ(f.exitCode, 0) << f.err;
  EXPECT_TRUE(files::fileExists(dir.file("data/preferences.json")));
}

TEST_F(AppWindow, ClickLandsWhereThePointerIsAndReplaysHeadless) {
  const TestCardColours colours = testCardColours();
  const std::string session = dir.file("session.txt");
  const std::string window = startApp({"--scene", "app_test", "--data-dir", dir.file("data"), "--record", session});
  ASSERT_FALSE(window.empty()) << app->wait(seconds(5)).err;
  ASSERT_EQ(tool({"xdotool", "mousemove", "--window", window, "100", "200", "click", "1"}).exitCode, 0);
  Picture picture;
  ASSERT_TRUE(pollUntil([&] { return screenshot(window, picture) && near(picture.at(100, 200), colours.marker); },
                        seconds(20)))
      << "the click at (100, 200) never showed";
  ASSERT_EQ(picture.width, 540);
  EXPECT_TRUE(near(picture.at(300, 200), colours.alternate));  // one press seen
  EXPECT_TRUE(near(picture.at(300, 10), colours.band));        // upright
  EXPECT_FALSE(near(picture.at(100 + colours.markerSize, 200), colours.marker));

  // Ctrl-C quits normally: the session and the preferences are written.
  app->signal(SIGINT);
  const Finished f = app->wait(seconds(20));
  ASSERT_EQ(f.exitCode, 0) << f.err;
  EXPECT_TRUE(files::fileExists(dir.file("data/preferences.json")));
  std::string recorded;
  ASSERT_TRUE(files::readText(session, recorded));

  // The recorded session replays headless to the same picture.
  const std::size_t frames = static_cast<std::size_t>(std::count(recorded.begin(), recorded.end(), '\n')) - 1;
  const Finished replay = runProgram({PELLORIA_BINARY, "--headless", "--replay", session, "--scene", "app_test",
                                      "--data-dir", dir.file("replay-data"), "--screenshot-dir", dir.file("shots"),
                                      "--screenshot-at", std::to_string(frames - 1)},
                                     {}, dir.path());
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  Picture replayed;
  ASSERT_TRUE(replayed.load(dir.file("shots/frame-" + std::to_string(frames - 1) + ".png")));
  EXPECT_TRUE(near(replayed.at(100, 200), colours.marker));
  EXPECT_TRUE(near(replayed.at(300, 200), colours.alternate));
}

TEST_F(AppWindow, WindowWithoutAGlDriverSaysSo) {
  ASSERT_TRUE(files::createFolder(dir.file("no-drivers")));
  EnvChanges e = env();
  e["LIBGL_DRIVERS_PATH"] = dir.file("no-drivers");
  const Finished f = runProgram({PELLORIA_BINARY, "--frames", "1", "--data-dir", dir.file("data")}, e, dir.path());
  ASSERT_FALSE(f.timedOut);
  EXPECT_EQ(f.exitCode, 5);
  EXPECT_NE(f.err.find("[error] app: cannot "), std::string::npos) << f.err;
  EXPECT_NE(f.err.find("OpenGL ES"), std::string::npos) << f.err;
}

}  // namespace
}  // namespace pel::test
