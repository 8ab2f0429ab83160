// The whole app as a user runs it: the real pelloria binary in a window on a
// private X server, driven by real clicks and a real drag (xdotool), from
// the start screen to the gallery, a picture, a stroke, a save, back, the
// same picture and a load; then the recorded session replayed headless.
// The checks read the data folder (the scratch state file and the item save
// data) and screenshots of the window (the stroke shown, gone after the
// reopening, shown again after the load). Where to click comes from the real
// layouts, laid out in this process for the window's size.
//
// The data folder's configuration gives the test-ad service no fill, so no
// full-screen ad can cover the screen at the second opening of the scratch
// screen (the ad paths themselves are tested on their own).
#include <gtest/gtest.h>

#include <signal.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/picture.h"
#include "app/process.h"
#include "app/register_types.h"
#include "app/xvfb_test.h"
#include "platform/input/input.h"
#include "platform/render/png_codec.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/screen.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/ui/rect_transform.h"
#include "state/util_SaveData.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"

namespace pel::test {
namespace {
using std::chrono::seconds;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A rectangle of window pixels, top-left origin.
struct Box {
  int x0, y0, x1, y1;
};

// Mean absolute difference per channel of two pictures over a box.
double meanDifference(const Picture& a, const Picture& b, const Box& box) {
  double sum = 0.0;
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const Rgb p = a.at(x, y), q = b.at(x, y);
      for (int c = 0; c < 3; ++c) sum += std::abs(p[static_cast<size_t>(c)] - q[static_cast<size_t>(c)]);
      n += 3;
    }
  return n ? sum / n : 0.0;
}
bool same(const Picture& a, const Picture& b, const Box& box) { return meanDifference(a, b, box) < 8.0; }
bool different(const Picture& a, const Picture& b, const Box& box) { return meanDifference(a, b, box) > 30.0; }

// Where things are on a 540 x 960 window, from the real layouts.
struct Places {
  std::map<std::string, Box> boxes;
  Box operator[](const std::string& key) const { return boxes.at(key); }
  static int cx(const Box& b) { return (b.x0 + b.x1) / 2; }
  static int cy(const Box& b) { return (b.y0 + b.y1) / 2; }
};

class AppFlow : public XvfbTest<GlTest> {
 protected:
  void SetUp() override {
    XvfbTest::SetUp();
    if (HasFatalFailure()) return;
    layOut();
  }

  // Lays the three screens out in this process and notes the boxes the
  // flow clicks, drags and looks at.
  void layOut() {
    TempDataFolder scratchData;  // opening the screens here writes nothing of the test's
    app::registerAllTypes();
    screen::setSize(kWidth, kHeight);
    {
      Engine engine;
      auto note = [&](const std::string& screenName, const std::vector<std::string>& paths) {
        ASSERT_TRUE(engine.openSceneNow(screenName)) << screenName;
        for (const std::string& path : paths) {
          Object* o = engine.scene()->find(path);
          RectTransform* r = o ? o->getComponent<RectTransform>() : nullptr;
          ASSERT_NE(r, nullptr) << screenName << ": " << path;
          const Rect s = r->screenRect(r->eventCamera());
          places.boxes[screenName + ":" + path] = {int(std::lround(s.x)), int(std::lround(kHeight - s.yMax())),
                                                   int(std::lround(s.xMax())), int(std::lround(kHeight - s.y))};
        }
      };
      note("S_Start", {"Canvas/StartButton"});
      note("S_Main", {"Canvas/Grid/Page1/Tile100000", "Canvas/Grid/Page1/Tile100001"});
      note("S_fingerEdit", {"Canvas/BannerArea", "Canvas/Footer/UIPanel", "Canvas/Footer/UIPanel/Rows/SaveButton",
                            "Canvas/SavePanel/Window/OKButton", "Canvas/Footer/UIPanel/Rows/BackButton",
                            "Canvas/Footer/UIPanel/Rows/LoadButton", "Canvas/LoadPanel/Window/OKButton"});
    }
    input().reset();
    screen::setSize(kGlScreenSize, kGlScreenSize);
    // The stroke: a horizontal line through the middle of the picture's part
    // of the screen, between the banner area and the panel of controls.
    const Box banner = places["S_fingerEdit:Canvas/BannerArea"];
    const Box panel = places["S_fingerEdit:Canvas/Footer/UIPanel"];
    strokeY = (banner.y1 + panel.y0) / 2;
    strokeX0 = kWidth / 4;
    strokeX1 = kWidth * 3 / 4;
    strokeBand = {strokeX0 + 20, strokeY - 4, strokeX1 - 20, strokeY + 4};
  }


  // A headless picture of one screen as it opens (the references).
  Picture reference(const std::string& screenName) {
    const std::string shots = dir.file("ref-" + screenName);
    const Finished f = runProgram({PELLORIA_BINARY, "--headless", "--size", "540x960", "--frames", "12", "--scene",
                                   screenName, "--data-dir", dataFolder("ref-data-" + screenName), "--screenshot-dir",
                                   shots, "--screenshot-at", "10"},
                                  {}, dir.path());
    EXPECT_EQ(f.exitCode, 0) << f.err;
    Picture p;
    EXPECT_TRUE(p.load(shots + "/frame-10.png")) << screenName;
    return p;
  }

  bool screenshot(Picture& picture) {
    const std::string file = dir.file("window.png");
    return tool({"import", "-window", window, "png:" + file}).exitCode == 0 && picture.load(file) &&
           picture.width == kWidth && picture.height == kHeight;
  }
  // Takes screenshots until `ready` holds for one (at most 20 s).
  bool waitForPicture(const std::function<bool(const Picture&)>& ready, Picture* shown = nullptr) {
    Picture p;
    const bool ok = pollUntil([&] { return screenshot(p) && ready(p); }, seconds(20));
    if (shown) *shown = p;
    return ok;
  }
  void click(const Box& box) {
    ASSERT_EQ(tool({"xdotool", "mousemove", "--window", window, std::to_string(Places::cx(box)),
                    std::to_string(Places::cy(box)), "click", "1"})
                  .exitCode,
              0);
  }
  void drag() {
    std::vector<std::string> argv{"xdotool", "mousemove", "--window", window, std::to_string(strokeX0),
                                  std::to_string(strokeY), "mousedown", "1"};
    for (int x = strokeX0 + 10; x <= strokeX1; x += 10) {
      for (std::string part : {std::string("sleep"), std::string("0.02"), std::string("mousemove"),
                               std::string("--window"), window, std::to_string(x), std::to_string(strokeY)})
        argv.push_back(part);
    }
    for (const char* part : {"sleep", "0.1", "mouseup", "1"}) argv.push_back(part);
    ASSERT_EQ(tool(argv).exitCode, 0);
  }

  // The saved scratch state: a PNG mask with the stroke scratched (some
  // pixels set) and the rest of the cover left (some not).
  static void expectScratchState(const std::string& data) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(files::readBytes(data + "/STex/st100000.png", bytes)) << "no scratch state was saved";
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(png::decodeRgba8(bytes, rgba, w, h));
    std::size_t scratched = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) scratched += rgba[i] > 127 ? 1 : 0;
    EXPECT_GT(scratched, 100u) << "the stroke is not in the saved state";
    EXPECT_LT(scratched, rgba.size() / 4 / 4) << "far more than one stroke is scratched";
    std::string saveData;
    ASSERT_TRUE(files::readText(data + "/" + util_SaveData::FILENAME_SAVEDATA, saveData));
    EXPECT_NE(saveData.find("\"i100000isImgSave\":1"), std::string::npos) << saveData;
  }

  Places places;
  int strokeY = 0, strokeX0 = 0, strokeX1 = 0;
  Box strokeBand{};
  std::unique_ptr<Process> app;
  std::string window;
};

TEST_F(AppFlow, StartGalleryScratchSaveBackReopenLoadInTheWindowThenHeadless) {
  const Picture startRef = reference("S_Start");
  const Picture galleryRef = reference("S_Main");
  const Picture coverRef = reference("S_fingerEdit");
  const Box tile = places["S_Main:Canvas/Grid/Page1/Tile100000"];
  const Box tileInside{tile.x0 + 6, tile.y0 + 6, tile.x1 - 6, tile.y1 - 6};

  // Start: the window opens on the start screen, which writes the save data.
  const std::string data = dataFolder("data");
  const std::string session = dir.file("session.txt");
  app = std::make_unique<Process>(std::vector<std::string>{PELLORIA_BINARY, "--data-dir", data, "--record", session},
                                  env(), dir.path());
  ASSERT_TRUE(pollUntil(
      [&] {
        const Finished f = tool({"xdotool", "search", "--onlyvisible", "--name", "^Pelloria$"});
        if (f.exitCode == 0 && !f.out.empty()) window = f.out.substr(0, f.out.find('\n'));
        return !window.empty() || !app->running();
      },
      seconds(20)))
      << "no window";
  ASSERT_FALSE(window.empty()) << app->wait(seconds(5)).err;
  ASSERT_TRUE(pollUntil([&] { return files::fileExists(data + "/" + util_SaveData::FILENAME_SAVEDATA); }, seconds(20)))
      << "the start screen did not write the save data";
  const Box start = places["S_Start:Canvas/StartButton"];
  ASSERT_TRUE(waitForPicture([&](const Picture& p) { return same(p, startRef, start); }))
      << "the window does not show the start screen";

  // Gallery, then the first picture with its cover intact.
  click(start);
  ASSERT_TRUE(waitForPicture([&](const Picture& p) { return same(p, galleryRef, tileInside); }))
      << "the gallery did not open";
  click(tile);
  ASSERT_TRUE(waitForPicture([&](const Picture& p) { return same(p, coverRef, strokeBand); }))
      << "the scratch screen did not open on the first picture";

  // A drag scratches a stroke, which the save keeps.
  drag();
  Picture scratched;
  ASSERT_TRUE(waitForPicture([&](const Picture& p) { return different(p, coverRef, strokeBand); }, &scratched))
      << "the drag scratched nothing";
  click(places["S_fingerEdit:Canvas/Footer/UIPanel/Rows/SaveButton"]);
  // The OK button is only there once the panel has opened.
  const Box ok = places["S_fingerEdit:Canvas/SavePanel/Window/OKButton"];
  ASSERT_TRUE(waitForPicture([&](const Picture& p) { return different(p, scratched, ok); }))
      << "the save panel did not open";
  click(ok);
  // The state file is written first, the save data (with the item's flag)
  // right after it: wait for both.
  ASSERT_TRUE(pollUntil(
      [&] {
        std::string saved;
        return files::fileExists(data + "/STex/st100000.png") &&
               files::readText(data + "/" + util_SaveData::FILENAME_SAVEDATA, saved) &&
               saved.find("\"i100000isImgSave\":1") != std::string::npos;
      },
      seconds(20)))
      << "the save wrote no scratch state";
  expectScratchState(data);

  // Back to the gallery and into the same picture: the cover is whole again...
  // The gallery again, its tile showing the saved state instead of the stock picture.
  click(places["S_fingerEdit:Canvas/Footer/UIPanel/Rows/BackButton"]);
  const Box other = places["S_Main:Canvas/Grid/Page1/Tile100001"];
  const Box otherInside{other.x0 + 6, other.y0 + 6, other.x1 - 6, other.y1 - 6};
  ASSERT_TRUE(waitForPicture([&](const Picture& p) {
    // One stroke changes a band of the tile only: any visible change counts.
    return same(p, galleryRef, otherInside) && meanDifference(p, galleryRef, tileInside) > 2.0;
  })) << "back did not lead to the gallery with the saved state in the tile";
  click(tile);
  ASSERT_TRUE(waitForPicture([&](const Picture& p) { return same(p, coverRef, strokeBand); }))
      << "the reopened picture does not start from its whole cover";
  // ...until the load brings the stroke back.
  click(places["S_fingerEdit:Canvas/Footer/UIPanel/Rows/LoadButton"]);
  click(places["S_fingerEdit:Canvas/LoadPanel/Window/OKButton"]);
  Picture loaded;
  ASSERT_TRUE(waitForPicture([&](const Picture& p) { return same(p, scratched, strokeBand); }, &loaded))
      << "the load did not show the saved stroke (mean difference "
      << meanDifference(loaded, scratched, strokeBand) << ")";

  app->signal(SIGTERM);
  const Finished quit = app->wait(seconds(20));
  ASSERT_EQ(quit.exitCode, 0) << quit.err;
  std::string recorded;
  ASSERT_TRUE(files::readText(session, recorded));

  // The same session headless: the same files, and the same stroke shown at the end.
  const std::string replayData = dataFolder("replay-data");
  const std::string shots = dir.file("replay-shots");
  const long frames = static_cast<long>(std::count(recorded.begin(), recorded.end(), '\n')) - 1;
  const Finished replay =
      runProgram({PELLORIA_BINARY, "--headless", "--size", "540x960", "--replay", session, "--data-dir", replayData,
                  "--screenshot-dir", shots, "--screenshot-at", std::to_string(frames - 1)},
                 {}, dir.path(), seconds(120));
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  expectScratchState(replayData);
  Picture replayed;
  ASSERT_TRUE(replayed.load(shots + "/frame-" + std::to_string(frames - 1) + ".png"));
  EXPECT_TRUE(same(replayed, loaded, strokeBand)) << meanDifference(replayed, loaded, strokeBand);
  EXPECT_TRUE(different(replayed, coverRef, strokeBand));
}

}  // namespace
}  // namespace pel::test
