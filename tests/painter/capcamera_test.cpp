// capcamera on the headless context: what the capture holds, the file it
// replaces, its callbacks, and a write that fails and is tried again.
#include <gtest/gtest.h>

#include <filesystem>

#include "painter/capcamera.h"
#include "painter/painter_log.h"
#include "painter_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/png_codec.h"
#include "platform/render/scene_drawing.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"
#include "platform/storage/files.h"

namespace painter_test {
namespace {

class CapcameraTest : public PainterTest {
 protected:
  void SetUp() override {
    PainterTest::SetUp();
    auto scene = std::make_unique<pel::Scene>("capture");
    first_ = camera(*scene, "first", 0, {1, 0, 0, 1}, pel::CameraClearFlags::SolidColor);
    second_ = camera(*scene, "second", 1, {0, 0, 0, 0}, pel::CameraClearFlags::Nothing);
    pel::Object* green = scene->addRoot(std::make_unique<pel::Object>("green"));
    green->transform().localPosition = {100, 0, 0};  // only the second camera sees it
    auto* r = green->addComponent<pel::SpriteRenderer>();
    r->setSprite(solidSprite(1000, 1000, {0, 1, 0, 1}));
    engine_->openScene(std::move(scene));
  }
  pel::Camera* camera(pel::Scene& scene, const std::string& name, float depth, glm::vec4 clear,
                      pel::CameraClearFlags flags) {
    pel::Object* o = scene.addRoot(std::make_unique<pel::Object>(name));
    // The depth also spaces the cameras: depth 1 puts the second at x = 100, level with the green
    // object, while the first stays at x = 0 and has only its clear colour to show.
    o->transform().localPosition = {depth * 100, 0, -10};
    auto* c = o->addComponent<pel::Camera>();
    c->depth = depth;
    c->backgroundColor = clear;
    c->clearFlags = flags;
    return c;
  }
  // The colour of image.png's middle pixel, or (0,0,0,0) when unreadable.
  glm::u8vec4 captured() {
    std::vector<std::uint8_t> bytes, rgba;
    int w = 0, h = 0;
    // The colours the tests expect have alpha 255, so the zero returned here for a missing or
    // damaged file can't pass for a match.
    if (!pel::files::readBytes(path(), bytes) || !pel::png::decodeRgba8(bytes, rgba, w, h)) return {};
    EXPECT_EQ(glm::ivec2(w, h), glm::ivec2(kScreen, kScreen));
    const std::size_t at = (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
  }
  std::string path() { return data_.file("image.png"); }

  pel::Camera* first_ = nullptr;
  pel::Camera* second_ = nullptr;
};

TEST_F(CapcameraTest, TheCaptureHoldsTheCamerasUpToItsOwnAndNoneAfter) {
  const struct {
    bool onFirst;
    glm::u8vec4 colour;
  } cases[] = {{true, {255, 0, 0, 255}}, {false, {0, 255, 0, 255}}};
  for (const auto& c : cases) {
    pel::Camera* carrier = c.onFirst ? first_ : second_;
    auto* cap = carrier->object().addComponent<capcamera>();
    int calls = 0;
    cap->Take([&calls] { ++calls; });
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(cap->capture);
    EXPECT_EQ(cap->texture, nullptr) << "released at once";
    EXPECT_EQ(captured(), c.colour) << (c.onFirst ? "first" : "second");
    EXPECT_EQ(pixel(nullptr, kScreen / 2, kScreen / 2), glm::u8vec4(0, 255, 0, 255)) << "the screen has both";
    cap->Destroy();
    frame();
    EXPECT_EQ(carrier->object().getComponent<capcamera>(), nullptr);
  }
}

TEST_F(CapcameraTest, AnExistingPictureIsReplacedAndEachArmingCapturesOnce) {
  // The old file is made larger than the capture, so writing over its start without cutting it
  // short would leave the size at 3,000,000 and fail the size check below.
  ASSERT_TRUE(pel::files::writeBytes(path(), std::vector<std::uint8_t>(3'000'000, 7)));
  auto* cap = second_->object().addComponent<capcamera>();
  int taken = 0, set = 0;
  cap->Take([&] { ++taken; });
  cap->setCapture([&] { ++set; });
  frame();
  EXPECT_EQ(std::make_pair(taken, set), std::make_pair(1, 1)) << "armed twice, one capture, each caller told";
  EXPECT_EQ(captured(), glm::u8vec4(0, 255, 0, 255));
  EXPECT_LT(std::filesystem::file_size(path()), 3'000'000u) << "replaced, never appended to";
  const auto written = std::filesystem::last_write_time(path());
  frame(2);
  EXPECT_EQ(std::make_pair(taken, set), std::make_pair(1, 1));
  EXPECT_EQ(std::filesystem::last_write_time(path()), written) << "not armed: nothing written";
}

TEST_F(CapcameraTest, AFailedWriteStaysArmedAndTheNextRenderTriesAgain) {
  // Creating a folder below image.png makes image.png itself a folder, and one that isn't empty,
  // so the capture can't be written under that name.
  ASSERT_TRUE(pel::files::createFolder(path() + "/in the way"));
  auto* cap = first_->object().addComponent<capcamera>();
  int calls = 0;
  cap->setCapture([&calls] { ++calls; });
  frame();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(cap->capture);
  EXPECT_TRUE(log_.hasError(pel::painter_log::kCaptureNotWritten, "image.png"));
  std::filesystem::remove_all(path());
  // Nothing arms the component again here: the flag and the callback left from the failed frame
  // are what make this one count.
  frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(captured(), glm::u8vec4(255, 0, 0, 255));
}

}  // namespace
}  // namespace painter_test
