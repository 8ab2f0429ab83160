// The painter screens from their layouts at 9:16: the selected item's
// pictures, a stroke through the real input and UI, the back key and
// button, the way to the other painter, and the share of a capture.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "painter/mask_painter.h"
#include "painter/register_types.h"
#include "panels/register_types.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/register_types.h"
#include "platform/render/png_codec.h"
#include "platform/render/register_types.h"
#include "platform/render/scene_drawing.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/resources.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/screen.h"
#include "platform/share/share_sheet.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_types.h"
#include "platform/ui/text.h"
#include "state/util_SaveData.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"
#include "support/ui_input.h"
#include "view/register_types.h"

namespace {
using pel::TouchPhase;

// Runs the painter screens from their own layout files on a 540 x 960 screen. Each test gets fresh
// data folders and a share sheet that records instead of sharing, so its checks read files and
// records that no other test has touched.
class PainterScreenTest : public pel::test::GlTest {
 protected:
  PainterScreenTest() {
    pel::registerRenderTypes();
    pel::registerUiTypes();
    pel::registerPhysicsTypes();
    pel::registerViewTypes();
    pel::registerPanelTypes();
    pel::registerPainterTypes();
    oldRoots_ = pel::paths::resourceRoots();
    // The stub folder stands ahead of the built-in roots, so S_Main resolves to the empty scene
    // written below. The way back to the gallery can then be tested by the scene's name, without
    // loading the real one.
    std::vector<std::string> roots{stubs_.path()};
    for (const std::string& root : pel::paths::builtInResourceRoots()) roots.push_back(root);
    pel::paths::setResourceRoots(roots);
    pel::files::createFolder(stubs_.file("scenes"));
    pel::files::writeText(stubs_.file("scenes/S_Main.json"), R"({"objects": []})");
  }
  ~PainterScreenTest() override { pel::paths::setResourceRoots(oldRoots_); }
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_TRUE(pel::test::glContext().resize(540, 960));
    pel::screen::setSize(540, 960);
    previousAppData_ = pel::paths::applicationDataFolder();
    pel::paths::setApplicationDataFolder(appData_.path());
    pel::files::createFolder(appData_.file("finger scratch/images/mask"));
    pel::input().reset();
    pel::input().setTouchSupported(true);
    pel::setShareSheet(&shares_);
    // Set before any screen opens, because the painter takes its pictures and its mask name from
    // the selected item.
    util_SaveData::g_selectItemID = 100003;
    engine_ = std::make_unique<pel::Engine>();
    pel::attachInput(*engine_);
    pel::installSceneDrawing(*engine_);
    pel::installUiHitTest();
  }
  void TearDown() override {
    // The engine and its scene go before the things they use: the cached resources, then the share
    // sheet, which is a member of this fixture and must not stay registered after it.
    engine_.reset();
    pel::Resources::clear();
    pel::setShareSheet(nullptr);
    pel::input().reset();
    util_SaveData::g_selectItemID = 100000;
    pel::paths::setApplicationDataFolder(previousAppData_);
    pel::screen::setSize(pel::test::kGlScreenSize, pel::test::kGlScreenSize);
    GlTest::TearDown();
  }
  void frame(int count = 1) {
    for (int i = 0; i < count; ++i) engine_->runFrame(1.0 / 60.0);
  }
  pel::MaskPainter& painter() {
    return *dynamic_cast<pel::MaskPainter*>(engine_->scene()->find("Painter")->components().front().get());
  }
  // The texels of the mask file with any alpha (-1 when it is not a mask),
  // and the box they span.
  static int paintedTexels(const std::string& file, glm::ivec2* low = nullptr, glm::ivec2* high = nullptr) {
    std::vector<std::uint8_t> bytes, rgba;
    int w = 0, h = 0;
    if (!pel::files::readBytes(file, bytes) || !pel::png::decodeRgba8(bytes, rgba, w, h)) return -1;
    int painted = 0;
    // Low starts beyond the last texel and high before the first, so the first painted texel sets
    // both. With nothing painted the box stays inverted, low above high.
    glm::ivec2 lo(w, h), hi(-1, -1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] > 0) {
          ++painted;
          lo = glm::min(lo, glm::ivec2(x, y));
          hi = glm::max(hi, glm::ivec2(x, y));
        }
    if (low) *low = lo;
    if (high) *high = hi;
    return painted;
  }
  // One stroke takes eight frames: the press, six moves and the release at the end point. From x =
  // 200 to 340 each move covers 140 / 6, about 23 pixels.
  void stroke(glm::vec2 from, glm::vec2 to) {
    pel::test::touchFrame(*engine_, TouchPhase::Began, from);
    for (int i = 1; i <= 6; ++i) pel::test::touchFrame(*engine_, TouchPhase::Moved, from + (to - from) * (i / 6.0f));
    pel::test::touchFrame(*engine_, TouchPhase::Ended, to);
  }

  pel::test::TempFolder stubs_;
  pel::test::TempDataFolder data_;
  pel::test::TempFolder appData_;
  pel::RecordingShareSheet shares_;
  std::unique_ptr<pel::Engine> engine_;
  std::vector<std::string> oldRoots_;
  std::string previousAppData_;
};

// Both screens run in one engine, one after the other. Where the table gives no file, the painter
// is asked for its path; where it does, the fixed path is checked as well, since the mask is read
// from there.
TEST_F(PainterScreenTest, EachPainterScreenShowsTheSelectedPictureAndPaintsIt) {
  const struct {
    const char* screen;
    const char* file;
  } cases[] = {{"S_paint", "paintdata_uut/mask/MaskSprite100003.png"},
               {"S_paintOld", nullptr}};
  for (const auto& c : cases) {
    pel::LogCapture log;
    ASSERT_TRUE(engine_->openSceneNow(c.screen));
    frame(2);
    pel::MaskPainter& p = painter();
    ASSERT_TRUE(p.isStarted()) << c.screen;
    EXPECT_EQ(log.errorCount(), 0) << c.screen;
    EXPECT_EQ(p.background->getComponent<pel::SpriteRenderer>()->sprite()->texture(),
              pel::Resources::load<pel::Sprite>("Surface/color/100003")->texture());
    EXPECT_EQ(p.coverImage, pel::Resources::load<pel::Sprite>("Surface/100003"));
    EXPECT_EQ(p.maskName, "MaskSprite100003");
    const std::string file = c.file ? data_.file(c.file) : p.maskFilePath();
    EXPECT_EQ(paintedTexels(file), 0) << c.screen << ": the first start's mask is empty";
    stroke({200, 560}, {340, 560});
    // A level stroke across the picture: painted texels in a band much
    // wider than high.
    glm::ivec2 low, high;
    EXPECT_GT(paintedTexels(file, &low, &high), 1000) << c.screen << ": " << file;
    EXPECT_GT(high.x - low.x, 2 * (high.y - low.y)) << c.screen;
  }
}

// Taps change the screen by way of the running frames, so a frame follows each tap before the
// scene's name is read. The route goes from one painter to the other and on to the gallery, then
// back from the second painter by key.
TEST_F(PainterScreenTest, BackKeyAndBackButtonLeadToTheGalleryAndTheOtherButtonToTheOtherPainter) {
  ASSERT_TRUE(engine_->openSceneNow("S_paint"));
  frame(2);
  pel::test::tapObject(*engine_, "Canvas/Footer/UIPanel/Rows/OtherButton");
  frame();
  EXPECT_EQ(engine_->scene()->name(), "S_paintOld");
  pel::test::tapObject(*engine_, "Canvas/Footer/UIPanel/Rows/BackButton");
  frame();
  EXPECT_EQ(engine_->scene()->name(), "S_Main");
  ASSERT_TRUE(engine_->openSceneNow("S_paintOld"));
  pel::InputFrame back;
  back.keysHeld.insert(pel::Key::Escape);
  pel::input().queue(back);
  // Two frames leave room for the key to be read and for the screen to change after it.
  frame(2);
  EXPECT_EQ(engine_->scene()->name(), "S_Main");
}

// The share button is laid over the picture so that one and the same spot can both share and
// paint. This shows that the UI keeps the press from reaching the painter.
TEST_F(PainterScreenTest, ShareCapturesThePaintingAndHandsItToTheShareSheet) {
  ASSERT_TRUE(engine_->openSceneNow("S_paint"));
  frame(2);
  // The button moved over the picture, where a press would paint.
  const std::string button = "Canvas/Footer/UIPanel/Rows/ShareButton";
  const glm::vec2 overPicture{270, 560};
  auto* rect = engine_->scene()->find(button)->getComponent<pel::RectTransform>();
  // Screen distances have to be turned into canvas units before they are added to the anchored
  // position. A button 200 units wide that covers 100 pixels gives 2 units per pixel, so a shift
  // of 50 pixels adds 100 units.
  const float unitsPerPixel = rect->sizeDelta.x / rect->screenRect(rect->eventCamera()).width;
  rect->anchoredPosition += (overPicture - pel::test::uiCenter(*engine_, button)) * unitsPerPixel;
  // Confirms the move before anything relies on it: a button that ended up elsewhere would let the
  // tap test another spot.
  ASSERT_LT(glm::distance(pel::test::uiCenter(*engine_, button), overPicture), 1.0f);
  const std::string file = painter().maskFilePath();
  ASSERT_EQ(paintedTexels(file), 0);

  pel::test::tapObject(*engine_, button);
  // The capture and the hand-over are looked at after one more frame, not straight after the tap.
  frame();
  ASSERT_EQ(shares_.shares.size(), 1u);
  EXPECT_EQ(shares_.shares[0].text, "#Quorrix #Pelloria");
  EXPECT_EQ(shares_.shares[0].imagePath, data_.file("image.png"));
  EXPECT_TRUE(pel::files::fileExists(data_.file("image.png")));
  EXPECT_EQ(paintedTexels(file), 0) << "a press on the share button paints nothing";

  // The counterpart to the check above: the same spot paints once the button is inactive, so the
  // zero before it was due to the button and not to a place that cannot be painted.
  engine_->scene()->find(button)->setActive(false);
  pel::test::tapAt(*engine_, overPicture);
  EXPECT_GT(paintedTexels(file), 0) << "without the button the same press paints";
}

// Each painter screen says how a share went, as the scratch screen does: a
// toast when the share sheet took the picture, the message panel when it
// could not.
TEST_F(PainterScreenTest, AShareSaysOnTheScreenWhetherItWorked) {
  // Four rounds, each screen with a share that works and one that fails. Toast and message panel
  // are both checked every time, so showing the two together fails as well.
  for (const char* screen : {"S_paint", "S_paintOld"}) {
    for (const bool fails : {false, true}) {
      SCOPED_TRACE(std::string(screen) + (fails ? ", the share sheet cannot take it" : ", shared"));
      shares_.failing = fails;
      // Opening the screen again in each round starts from a fresh scene, so a toast from the
      // round that worked cannot still be showing in the one that fails.
      ASSERT_TRUE(engine_->openSceneNow(screen));
      frame(2);
      pel::test::tapObject(*engine_, "Canvas/Footer/UIPanel/Rows/ShareButton");
      frame();
      auto text = [&](const std::string& path) {
        return engine_->scene()->find(path)->getComponent<pel::Text>()->text;
      };
      // Asks for the state in the hierarchy, so a panel under an inactive parent counts as hidden
      // even when its own flag is on.
      auto shown = [&](const std::string& path) { return engine_->scene()->find(path)->activeInHierarchy(); };
      EXPECT_EQ(shown("Canvas/Toast"), !fails);
      EXPECT_EQ(shown("Canvas/MessagePanel"), fails);
      if (fails) {
        EXPECT_EQ(text("Canvas/MessagePanel/Window/Message"), "Failed to save data");
      } else {
        EXPECT_EQ(text("Canvas/Toast/Label"), "Shared");
        // For item 100003 the name has to begin with pelloria-100003-painting-. What follows is
        // left open, so the test does not depend on it.
        EXPECT_TRUE(shares_.names.back().starts_with(
            "pelloria-" + std::to_string(util_SaveData::g_selectItemID) + "-painting-"))
            << shares_.names.back();
      }
    }
  }
  shares_.failing = false;
}

}  // namespace
