// The real pelloria binary in a window on a private X server, resized as a
// phone's rotation or a desktop user would: across 768 x 1024, 1080 x 1920,
// 1080 x 1080, 1280 x 720 and back to 540 x 960, first on the gallery, then
// on the scratch screen. After each resize the window must show what a
// fresh start at that size shows (headless references), the UI hit test of
// the real layout, resized in this process the same way, must find nothing
// over the card, and a drag across the card must scratch it exactly where
// the pointer went.
//
// The data folders give the test-ad service no fill, so neither a banner
// nor a full-screen ad changes the pictures.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/picture.h"
#include "app/process.h"
#include "app/register_types.h"
#include "app/xvfb_test.h"
#include "engine/scratch_card.h"
#include "engine/scratch_card_manager.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/screen.h"
#include "platform/storage/files.h"
#include "platform/ui/graphic.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/rect_transform.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"

namespace pel::test {
namespace {
using std::chrono::seconds;


struct Size {
  int width, height;
  std::string text() const { return std::to_string(width) + "x" + std::to_string(height); }
};
// The order the window goes through, from its first 540 x 960.
const std::vector<Size> kSizes = {{768, 1024}, {1080, 1920}, {1080, 1080}, {1280, 720}, {540, 960}};

// Window pixels, top-left origin.
struct Box {
  int x0, y0, x1, y1;
};

// Over the part of the box that both pictures hold: a box may reach past the
// screen's edge (the panel hangs below it), and a screenshot taken before the
// window took its new size is smaller. No overlap at all compares as NaN.
double meanDifference(const Picture& a, const Picture& b, const Box& box) {
  const int x1 = std::min({box.x1, a.width, b.width}), y1 = std::min({box.y1, a.height, b.height});
  double sum = 0.0;
  int n = 0;
  for (int y = std::max(box.y0, 0); y < y1; ++y)
    for (int x = std::max(box.x0, 0); x < x1; ++x) {
      const Rgb p = a.at(x, y), q = b.at(x, y);
      for (int c = 0; c < 3; ++c) sum += std::abs(p[static_cast<size_t>(c)] - q[static_cast<size_t>(c)]);
      n += 3;
    }
  return n ? sum / n : std::nan("");  // nothing to compare: neither the same nor different
}
bool same(const Picture& a, const Picture& b, const Box& box) { return meanDifference(a, b, box) < 8.0; }
bool different(const Picture& a, const Picture& b, const Box& box) { return meanDifference(a, b, box) > 30.0; }

// Where things are at one size, from the real layouts resized in-process.
struct Places {
  Box card;                // the scratch card's picture
  Box panel;               // the scratch screen's panel of controls
  Box tile;                // the gallery's first tile
  Box next;                // the gallery's next-page button, hidden on the last page
  Box prev;                // its previous-page button, hidden on the first page
  std::vector<int> rows;   // window rows of strokes across the card, top to bottom
};

class WindowResize : public XvfbTest<GlTest, 1920, 1920> {
 protected:
  void SetUp() override {
    XvfbTest::SetUp();
    if (HasFatalFailure()) return;
    layOut();
  }
  void TearDown() override {
    screen::setSize(kGlScreenSize, kGlScreenSize);
    GlTest::TearDown();
  }

  static Box boxOf(const Rect& r, int height) {
    return {int(std::lround(r.x)), int(std::lround(height - r.yMax())), int(std::lround(r.xMax())),
            int(std::lround(height - r.y))};
  }
  static Rect uiRect(Engine& engine, const std::string& path) {
    auto* r = engine.scene()->find(path)->getComponent<RectTransform>();
    return r->screenRect(r->eventCamera());
  }

  // Opens the gallery and the scratch screen at 540 x 960 here, resizes them
  // through the sizes as the window will be, and notes where things are;
  // the UI hit test must find the tile's own button on the tile and nothing
  // on the card.
  void layOut() {
    TempDataFolder scratchData;
    app::registerAllTypes();
    for (const char* name : {"S_Main", "S_fingerEdit"}) {
      ASSERT_TRUE(glContext().resize(540, 960));
      Engine engine;
      ASSERT_TRUE(engine.openSceneNow(name));
      for (int i = 0; i < 3; ++i) engine.runFrame(1.0 / 60.0);
      for (const Size& s : kSizes) {
        SCOPED_TRACE(std::string(name) + " at " + s.text());
        ASSERT_TRUE(glContext().resize(s.width, s.height));
        engine.runFrame(1.0 / 60.0);
        Places& p = places[s.text()];
        if (std::string(name) == "S_Main") {
          const Rect tile = uiRect(engine, "Canvas/Grid/Page1/Tile100000");
          p.tile = boxOf(tile, s.height);
          p.next = boxOf(uiRect(engine, "Canvas/PagerBar/NextButton"), s.height);
          p.prev = boxOf(uiRect(engine, "Canvas/PagerBar/PrevButton"), s.height);
          const Graphic* hit = raycastUi({tile.x + tile.width / 2, tile.y + tile.height / 2}).graphic;
          ASSERT_NE(hit, nullptr);
          EXPECT_EQ(hit->object().path(), "Canvas/Grid/Page1/Tile100000");
          continue;
        }
        ScratchCard* card = engine.scene()->findFirst<ScratchCardManager>(true)->Card;
        const glm::vec3 centre = engine.scene()->find("SpriteCard")->transform().position();
        auto at = [&](float u, float v) {
          const glm::vec3 world = centre + glm::vec3((u - 0.5f) * card->boundsSize.x, (v - 0.5f) * card->boundsSize.y, 0);
          return glm::vec2(Camera::main()->worldToScreenPoint(world));
        };
        for (int i = 0; i <= 6; ++i)
          for (int j = 0; j <= 6; ++j) {
            const Graphic* over = raycastUi(at(i / 6.0f, j / 6.0f)).graphic;
            EXPECT_TRUE(over == nullptr) << over->object().path() << " lies over the card";
          }
        const glm::vec2 lo = at(0, 0), hi = at(1, 1);
        p.card = boxOf({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, s.height);
        p.panel = boxOf(uiRect(engine, "Canvas/Footer/UIPanel"), s.height);
        const bool apart = p.card.y1 <= p.panel.y0 || p.card.x1 <= p.panel.x0 || p.panel.x1 <= p.card.x0;
        EXPECT_TRUE(apart) << "the panel covers the card";
        for (float v : {0.85f, 0.7f, 0.55f, 0.4f, 0.25f, 0.1f}) p.rows.push_back(int(std::lround(s.height - at(0.5f, v).y)));
      }
    }
    input().reset();
    ASSERT_TRUE(glContext().resize(kGlScreenSize, kGlScreenSize));
  }

  // A headless picture of a screen opened at a size.
  Picture reference(const std::string& screenName, const Size& s) {
    const std::string name = screenName + "-" + s.text();
    const Finished f = runProgram({PELLORIA_BINARY, "--headless", "--size", s.text(), "--frames", "12", "--scene",
                                   screenName, "--data-dir", dataFolder("data-" + name), "--screenshot-dir",
                                   dir.file("ref-" + name), "--screenshot-at", "10"},
                                  {}, dir.path());
    EXPECT_EQ(f.exitCode, 0) << f.err;
    Picture p;
    EXPECT_TRUE(p.load(dir.file("ref-" + name + "/frame-10.png"))) << name;
    return p;
  }
  bool screenshot(Picture& picture, const Size& s) {
    const std::string file = dir.file("window.png");
    return tool({"import", "-window", window, "png:" + file}).exitCode == 0 && picture.load(file) &&
           picture.width == s.width && picture.height == s.height;
  }
  bool waitForPicture(const Size& s, const std::function<bool(const Picture&)>& ready, Picture* shown = nullptr) {
    Picture p;
    const bool ok = pollUntil([&] { return screenshot(p, s) && ready(p); }, seconds(20));
    if (shown) *shown = p;
    return ok;
  }
  void resizeWindow(const Size& s) {
    ASSERT_EQ(tool({"xdotool", "windowsize", window, std::to_string(s.width), std::to_string(s.height)}).exitCode, 0);
  }
  // A press at `x0`, moves to `x1` along row `y` (either way), a release;
  // slow enough that a loaded machine's frames still see each part.
  void drag(int x0, int x1, int y) {
    std::vector<std::string> argv{"xdotool", "mousemove", "--window", window, std::to_string(x0), std::to_string(y),
                                  "mousedown", "1", "sleep", "0.3"};
    const int step = (x1 > x0 ? 1 : -1) * std::max(4, std::abs(x1 - x0) / 24);
    for (int x = x0 + step; step > 0 ? x <= x1 : x >= x1; x += step)
      for (const std::string& part : {std::string("sleep"), std::string("0.04"), std::string("mousemove"),
                                      std::string("--window"), window, std::to_string(x), std::to_string(y)})
        argv.push_back(part);
    for (const char* part : {"sleep", "0.3", "mouseup", "1"}) argv.push_back(part);
    ASSERT_EQ(tool(argv).exitCode, 0);
  }

  std::map<std::string, Places> places;
  std::unique_ptr<Process> app;
  std::string window;
};

TEST_F(WindowResize, TheGalleryAndTheScratchScreenFollowTheWindowAndDragsLandUnderThePointer) {
  std::map<std::string, Picture> galleryRef, scratchRef;
  for (const Size& s : kSizes) {
    galleryRef[s.text()] = reference("S_Main", s);
    scratchRef[s.text()] = reference("S_fingerEdit", s);
  }

  app = std::make_unique<Process>(
      std::vector<std::string>{PELLORIA_BINARY, "--scene", "S_Main", "--data-dir", dataFolder("data")}, env(),
      dir.path());
  ASSERT_TRUE(pollUntil(
      [&] {
        const Finished f = tool({"xdotool", "search", "--onlyvisible", "--name", "^Pelloria$"});
        if (f.exitCode == 0 && !f.out.empty()) window = f.out.substr(0, f.out.find('\n'));
        return !window.empty() || !app->running();
      },
      seconds(20)))
      << "no window";
  ASSERT_FALSE(window.empty()) << app->wait(seconds(5)).err;
  // Room to grow: the window's top-left corner at the screen's.
  ASSERT_EQ(tool({"xdotool", "windowmove", window, "0", "0"}).exitCode, 0);

  // The gallery at every size: the tiles where a fresh start puts them.
  for (const Size& s : kSizes) {
    SCOPED_TRACE("gallery at " + s.text());
    resizeWindow(s);
    const Box tile = places[s.text()].tile;
    Picture shown;
    EXPECT_TRUE(waitForPicture(s, [&](const Picture& p) { return same(p, galleryRef[s.text()], tile); }, &shown))
        << "mean difference " << meanDifference(shown, galleryRef[s.text()], tile);
    // A swipe to the left from the next tile onto this one shows the next
    // page (the previous-page button appears), one back to the right the
    // first page again.
    const int y = (tile.y0 + tile.y1) / 2, x = (tile.x0 + tile.x1) / 2, away = (tile.x1 - tile.x0) * 6 / 5;
    const Box next = places[s.text()].next;
    const Box prev = places[s.text()].prev;
    drag(x + away, x, y);
    EXPECT_TRUE(waitForPicture(s, [&](const Picture& p) { return different(p, galleryRef[s.text()], prev); }))
        << "the swipe to the left did not turn to the next page";
    drag(x, x + away, y);
    EXPECT_TRUE(waitForPicture(
        s, [&](const Picture& p) {
          return same(p, galleryRef[s.text()], next) && same(p, galleryRef[s.text()], prev) &&
                 same(p, galleryRef[s.text()], tile);
        }))
        << "the swipe to the right did not turn back";
  }

  // Into the first picture, then the scratch screen at every size.
  const Size last = kSizes.back();
  const Box tile = places[last.text()].tile;
  ASSERT_EQ(tool({"xdotool", "mousemove", "--window", window, std::to_string((tile.x0 + tile.x1) / 2),
                  std::to_string((tile.y0 + tile.y1) / 2), "click", "1"})
                .exitCode,
            0);
  ASSERT_TRUE(waitForPicture(last, [&](const Picture& p) {
    return same(p, scratchRef[last.text()], places[last.text()].card);
  })) << "the tile did not open the scratch screen";

  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    const Size& s = kSizes[i];
    SCOPED_TRACE("scratch screen at " + s.text());
    resizeWindow(s);
    const Places& p = places[s.text()];
    const Picture& ref = scratchRef[s.text()];
    // Rows of earlier strokes differ from the fresh screen; check the panel and
    // a row not yet scratched.
    const int row = p.rows[i];
    const int nextRow = p.rows[i + 1];
    const int x0 = p.card.x0 + (p.card.x1 - p.card.x0) / 5, x1 = p.card.x1 - (p.card.x1 - p.card.x0) / 5;
    const Box band{x0 + 8, row - 2, x1 - 8, row + 2};
    const Box untouched{x0 + 8, nextRow - 2, x1 - 8, nextRow + 2};
    Picture shown;
    ASSERT_TRUE(waitForPicture(s, [&](const Picture& q) { return same(q, ref, p.panel) && same(q, ref, untouched); },
                               &shown))
        << "the window does not show the screen as a fresh start at this size (panel "
        << meanDifference(shown, ref, p.panel) << ", card " << meanDifference(shown, ref, untouched) << ")";
    drag(x0, x1, row);
    EXPECT_TRUE(waitForPicture(s, [&](const Picture& q) { return different(q, ref, band); }, &shown))
        << "the drag scratched nothing under the pointer";
    EXPECT_TRUE(same(shown, ref, untouched)) << "the drag scratched where the pointer was not";
    EXPECT_TRUE(waitForPicture(s, [&](const Picture& q) { return same(q, ref, p.panel); }, &shown))
        << "the panel settles as it was (mean difference " << meanDifference(shown, ref, p.panel) << ")";
  }

  app->signal(SIGTERM);
  const Finished quit = app->wait(seconds(20));
  EXPECT_EQ(quit.exitCode, 0) << quit.err;
}

}  // namespace
}  // namespace pel::test
