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

class ScreenCaptureTest : public pel::test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    auto scene = std::make_unique<pel::Scene>("capture");
    camera_ = scene->addRoot(std::make_unique<pel::Object>("camera"))->addComponent<pel::Camera>();
    camera_->backgroundColor = {0, 0, 1, 1};
    engine_.openScene(std::move(scene));
    pel::installSceneDrawing(engine_);
  }
  std::shared_ptr<pel::ReadableTexture> readFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!pel::files::readBytes(path, bytes)) return nullptr;
    return pel::png::decodeTexture(bytes);
  }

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
  EXPECT_EQ(shot->getPixel(127, 127), glm::vec4(0, 0, 1, 1));
  EXPECT_FALSE(pel::files::fileExists(file + ".part"));
}

TEST_F(ScreenCaptureTest, CaptureKeepsTheScreensWayUp) {
  camera_->clearFlags = pel::CameraClearFlags::Nothing;
  pel::CommandList list;
  list.clearColor(glm::vec4(0));
  list.drawMesh(quad(0, 0, 0.5f, 0.5f), glm::mat4(1.0f), solidMaterial(kSolidShader, glm::vec4(1, 0, 0, 1)));
  list.execute();
  pel::captureScreenshot(data_.file("shot.png"));  // a full path is used as it is
  engine_.runFrame(0.016);
  auto shot = readFile(data_.file("shot.png"));
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->getPixel(0, 0), glm::vec4(1, 0, 0, 1)) << "bottom-left drawn, bottom-left read";
  EXPECT_EQ(shot->getPixel(127, 127), glm::vec4(0));
}

TEST_F(ScreenCaptureTest, UnwritablePathIsAnErrorLineAndNoFile) {
  const std::string file = data_.file("missing-folder/image.png");
  pel::LogCapture log;
  std::vector<bool> outcomes;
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
    std::filesystem::remove(data_.file(planted));
    std::filesystem::create_symlink(victim, data_.file(planted));
    std::vector<bool> outcomes;
    pel::captureScreenshot("image.png", [&](bool written) { outcomes.push_back(written); });
    engine_.runFrame(0.016);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    std::string text;
    ASSERT_TRUE(pel::files::readText(victim, text));
    EXPECT_EQ(text, "untouched");
    EXPECT_FALSE(std::filesystem::is_symlink(data_.file("image.png")));
    EXPECT_NE(readFile(data_.file("image.png")), nullptr);
  }
}

}  // namespace
