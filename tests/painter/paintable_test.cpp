// paintable, the earlier painter: its texture follows the picture's aspect,
// its file lies in the application data folder (no folder is made), its fill
// percentage, and a stroke that runs over the UI too.
#include <gtest/gtest.h>

#include "painter/paintable.h"
#include "painter_fixture.h"
#include "platform/input/input.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"
#include "platform/storage/files.h"
#include "platform/ui/text.h"

namespace painter_test {
namespace {
using pel::TouchPhase;

// Runs paintable on pictures of several shapes and checks its mask texture, its saved file and the
// percentage text. The mask folder decides the course of a test: made before the picture is
// opened, it lets the first start write a mask and a release save one; left out, the painter logs
// one error and keeps the strokes in memory alone.
class PaintableTest : public PainterTest {
 protected:
  paintable& p() { return dynamic_cast<paintable&>(painter()); }
  std::string percent() { return engine_->scene()->find("Canvas/Percent")->getComponent<pel::Text>()->text; }
  // Has to run before open. A failed assertion here ends only this helper, not the test that
  // called it.
  void makeMaskFolder() { ASSERT_TRUE(pel::files::createFolder(appData_.file("finger scratch/images/mask"))); }
};

TEST_F(PaintableTest, TheTextureFollowsThePicturesAspectAtTwoHundredPixelsHigh) {
  // The texture's width is 200 * width / height with the fraction dropped: 400 x 300 gives 266.67,
  // hence 266, and 200 x 300 gives 133.33, hence 133.
  const struct {
    int width, height;
    glm::ivec2 texture;
  } cases[] = {{300, 200, {300, 200}}, {400, 300, {266, 200}}, {200, 200, {200, 200}}, {200, 300, {133, 200}}};
  makeMaskFolder();
  for (const auto& c : cases) {
    open("paintable", c.width, c.height);
    frame(2);
    ASSERT_TRUE(p().isStarted());
    EXPECT_EQ(glm::ivec2(p().boomSize[0], p().boomSize[1]), c.texture) << c.width << " x " << c.height;
    EXPECT_EQ(glm::ivec2(p().workTexture->width(), p().workTexture->height()), c.texture);
    EXPECT_EQ(p().rect, (pel::Rect{0, 0, static_cast<float>(c.texture.x), 200}));
    const float h = c.height / 100.0f;
    EXPECT_EQ(engine_->scene()->find("Boom/lastSave")->transform().localScale, glm::vec3(h * 0.5f, h * 0.5f, 0));
    int w = 0, fileHeight = 0;
    maskFile(w, fileHeight);
    EXPECT_EQ(glm::ivec2(w, fileHeight), c.texture) << "the first start writes the empty mask";
    // Without the deletion the next case would find a mask and skip the creation counted after the
    // loop. It comes before close because the path is asked of the painter.
    pel::files::deleteFile(p().maskFilePath());
    close();
  }
  EXPECT_EQ(log_.infoCount("created TestMask"), 4);
}

TEST_F(PaintableTest, ThePercentCountsPixelsWithAnyAlphaTruncated) {
  makeMaskFolder();
  open("paintable", 200, 200);
  frame(2);
  EXPECT_EQ(percent(), "0%") << "computed at start-up";
  auto& t = *p().workTexture;
  // Of 40,000 pixels, 400 make one percent, so 399 still truncates to 0%.
  const struct {
    int painted;
    const char* text;
  } cases[] = {{0, "0%"}, {1, "0%"}, {399, "0%"}, {400, "1%"}, {200 * 200 * 37 / 100, "37%"}, {200 * 200, "100%"}};
  for (const auto& c : cases) {
    // The alpha of 0.002 tells counting from averaging: a fully covered texture would average 0.2
    // percent and read 0%, not 100%.
    for (int i = 0; i < 200 * 200; ++i) t.setPixel(i % 200, i / 200, glm::vec4(0, 0, 0, i < c.painted ? 0.002f : 0.0f));
    p().checkFillPercent();
    EXPECT_EQ(percent(), c.text) << c.painted << " pixels";
  }
}

TEST_F(PaintableTest, AStrokeCountsAsItGoesAndPaintsUnderTheUiToo) {
  makeMaskFolder();
  open("paintable", 300, 300);
  frame(2);
  touchScreen(TouchPhase::Began, {90, 90});  // the button's corner over the picture's
  touchScreen(TouchPhase::Stationary, {90, 90});
  EXPECT_EQ(boomChildren(), 3);
  EXPECT_NE(percent(), "0%") << "counted after the end-of-frame copy";
  touchScreen(TouchPhase::Ended, {90, 90});
  int w = 0, h = 0;
  const std::vector<std::uint8_t> saved = maskFile(w, h);
  ASSERT_EQ(glm::ivec2(w, h), glm::ivec2(200, 200));
  // The touch lands at -1.375 in the picture, which is (1.5 - 1.375) / 3 * 200 = 8 in mask pixels,
  // so pixel (10, 10) lies under the stamp.
  EXPECT_GT(saved[static_cast<std::size_t>((10 * 200 + 10) * 4 + 3)], 200) << "painted under the button";
}

TEST_F(PaintableTest, WithoutTheInstallsFolderOneErrorAndPaintingWithoutSaving) {
  open("paintable", 300, 300);
  EXPECT_TRUE(p().isStarted());
  EXPECT_FALSE(pel::files::folderExists(appData_.file("finger scratch"))) << "no folder is made";
  EXPECT_EQ(log_.errorCount(), 1);
  press({0, 0}, 2);
  press({0.5f, 0}, 1);
  EXPECT_EQ(log_.errorCount(), 1) << "one error line, then quiet";
  EXPECT_FALSE(pel::files::fileExists(p().maskFilePath()));
  EXPECT_GT(maskAt({0, 0}), 0.9f);
  EXPECT_GT(maskAt({0.5f, 0}), 0.9f);
  frame();
  EXPECT_TRUE(showsPicture({0, 0}));
  EXPECT_FALSE(showsPicture({-1, 1}));
}

}  // namespace
}  // namespace painter_test
