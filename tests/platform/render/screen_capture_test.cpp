// Screen capture: the whole frame as drawn, written as PNG at the end of the
// frame that asked for it.
#include <gtest/gtest.h>

#include <filesystem>

#include "draw_helpers.h"
#include "platform/render/camera.h"
#include "platform/render/png.h"
#include "platform/render/render_log.h"
#include "platform/render/scene_drawing.h"
#include "platform/render/screen_capture.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"
#include "platform/storage/files.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"

namespace {
using namespace render_test;

// Asks for screenshots, runs one frame and reads the written PNG files back. captureScreenshot
// takes note of a request; the file appears during the next runFrame, after the cameras have
// drawn, and an optional callback hears whether it was written. The fixture's scene holds a single
// camera that clears the screen to blue, so tests that paint the screen themselves first switch
// that clear off. Requests must therefore come before runFrame, and checks on files or outcomes
// after it.
class ScreenCaptureTest : public pel::test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    auto scene = std::make_unique<pel::Scene>("capture");
    // The pointer stays good after the scene is moved into the engine below: the move hands over
    // ownership and leaves the camera where it is.
    camera_ = scene->addRoot(std::make_unique<pel::Object>("camera"))->addComponent<pel::Camera>();
    camera_->backgroundColor = {0, 0, 1, 1};
    engine_.openScene(std::move(scene));
    // Cameras are drawn by this render pass; without it the frame would leave the screen as it
    // was.
    pel::installSceneDrawing(engine_);
  }
  // Returns null when the file cannot be read, so callers assert on the result before looking at
  // pixels.
  std::shared_ptr<pel::ReadableTexture> readFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!pel::files::readBytes(path, bytes)) return nullptr;
    return pel::png::decodeTexture(bytes);
  }

  // Declared before the engine, so it is destroyed after it. Bare file names given to a capture
  // end up in this folder.
  pel::test::TempDataFolder data_;
  pel::Engine engine_;
  pel::Camera* camera_ = nullptr;
};

TEST_F(ScreenCaptureTest, BareNameIsWrittenIntoTheDataFolderAfterTheFrameIsDrawn) {
  const std::string file = data_.file("image.png");
  pel::captureScreenshot("image.png");
  EXPECT_FALSE(pel::files::fileExists(file)) << "written at the end of the frame, not at once";
  engine_.runFrame(0.016);
  auto shot = readFile(file);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), pel::test::kGlScreenSize);
  EXPECT_EQ(shot->getPixel(0, 0), glm::vec4(0, 0, 1, 1));
  // The screen is 128 x 128, so this is the corner opposite (0, 0).
  EXPECT_EQ(shot->getPixel(127, 127), glm::vec4(0, 0, 1, 1));
  EXPECT_FALSE(pel::files::fileExists(file + ".part"));
}

TEST_F(ScreenCaptureTest, CaptureKeepsTheScreensWayUp) {
  // Otherwise the frame would begin by clearing to blue and wipe what the list below draws before
  // it.
  camera_->clearFlags = pel::CameraClearFlags::Nothing;
  pel::CommandList list;
  list.clearColor(glm::vec4(0));
  // Covers pixels 0 to 63 both ways, the bottom-left quarter, so a flipped picture would have its
  // red in another corner.
  list.drawMesh(quad(0, 0, 0.5f, 0.5f), glm::mat4(1.0f), solidMaterial(kSolidShader, glm::vec4(1, 0, 0, 1)));
  list.execute();
  pel::captureScreenshot(data_.file("shot.png"));  // a full path is used as it is
  engine_.runFrame(0.016);
  auto shot = readFile(data_.file("shot.png"));
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->getPixel(0, 0), glm::vec4(1, 0, 0, 1)) << "bottom-left drawn, bottom-left read";
  EXPECT_EQ(shot->getPixel(127, 127), glm::vec4(0));
}

// A capture of part of the screen holds exactly those pixels, cut to the
// screen; a part wholly off the screen is an error line and no file.
TEST_F(ScreenCaptureTest, ARegionIsCutToTheScreenAndOneOffItIsRefused) {
  camera_->clearFlags = pel::CameraClearFlags::Nothing;
  pel::CommandList list;
  list.clearColor(glm::vec4(0));
  // 0.25 * 128 = 32 and 0.75 * 128 = 96, so the red square spans screen pixels 32 to 95 both ways.
  list.drawMesh(quad(0.25f, 0.25f, 0.75f, 0.75f), glm::mat4(1.0f), solidMaterial(kSolidShader, glm::vec4(1, 0, 0, 1)));
  list.execute();
  // Covers screen columns 30 to 49 and rows 40 to 49. The red starts at column 32, hence at column
  // 2 of the file.
  pel::captureScreenshot("middle.png", {}, pel::PixelRect{30, 40, 20, 10});
  // Reaches past the top-right corner: 128 - 100 = 28 columns and 128 - 120 = 8 rows remain.
  pel::captureScreenshot("corner.png", {}, pel::PixelRect{100, 120, 50, 50});
  std::vector<bool> outcomes;
  pel::LogCapture log;
  // Starts at column 200 of 128, so nothing is left after the cut. The callback still runs, once,
  // with false.
  pel::captureScreenshot("off.png", [&](bool written) { outcomes.push_back(written); },
                         pel::PixelRect{200, 0, 10, 10});
  engine_.runFrame(0.016);

  auto middle = readFile(data_.file("middle.png"));
  ASSERT_NE(middle, nullptr);
  EXPECT_EQ(middle->width(), 20);
  EXPECT_EQ(middle->height(), 10);
  EXPECT_EQ(middle->getPixel(0, 0), glm::vec4(0)) << "screen pixel 30, 40 lies outside the red square";
  EXPECT_EQ(middle->getPixel(2, 0), glm::vec4(1, 0, 0, 1)) << "screen pixel 32, 40 is its first column";
  EXPECT_EQ(middle->getPixel(1, 0), glm::vec4(0));
  auto corner = readFile(data_.file("corner.png"));
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->width(), 28);
  EXPECT_EQ(corner->height(), 8);

  EXPECT_FALSE(pel::files::fileExists(data_.file("off.png")));
  EXPECT_EQ(log.errorCount(pel::render_log::kCaptureRegionOffScreen), 1);
  EXPECT_EQ(outcomes, std::vector<bool>{false});
}

TEST_F(ScreenCaptureTest, UnwritablePathIsAnErrorLineAndNoFile) {
  // The folder is never created, and the capture does not create it either.
  const std::string file = data_.file("missing-folder/image.png");
  pel::LogCapture log;
  std::vector<bool> outcomes;
  // The callback runs during runFrame and holds outcomes by reference, so the vector has to live
  // until the frame is over.
  pel::captureScreenshot(file, [&](bool written) { outcomes.push_back(written); });
  engine_.runFrame(0.016);
  EXPECT_FALSE(pel::files::fileExists(file));
  EXPECT_EQ(log.errorCount(pel::render_log::kScreenshotNotWritten), 1);
  EXPECT_EQ(outcomes, std::vector<bool>{false});
}

// Links planted where the capture writes: the old fixed temporary name and
// the file itself. Neither is followed; the link's target keeps its content.
TEST_F(ScreenCaptureTest, APlantedLinkIsReplacedNotWrittenThrough) {
  for (const char* planted : {"image.png.part", "image.png"}) {
    SCOPED_TRACE(planted);
    const std::string victim = data_.file("victim");
    ASSERT_TRUE(pel::files::writeText(victim, "untouched"));
    // Creating a link fails where something already exists. In the second round the image.png of
    // the first is still there; in the first round there is nothing to remove, which is no error.
    std::filesystem::remove(data_.file(planted));
    std::filesystem::create_symlink(victim, data_.file(planted));
    std::vector<bool> outcomes;
    pel::captureScreenshot("image.png", [&](bool written) { outcomes.push_back(written); });
    engine_.runFrame(0.016);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    std::string text;
    ASSERT_TRUE(pel::files::readText(victim, text));
    EXPECT_EQ(text, "untouched");
    // In the second round this name was itself the link, so the capture must have put a regular
    // file in its place.
    EXPECT_FALSE(std::filesystem::is_symlink(data_.file("image.png")));
    EXPECT_NE(readFile(data_.file("image.png")), nullptr);
  }
}

}  // namespace
