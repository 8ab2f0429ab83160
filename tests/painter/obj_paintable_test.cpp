// obj_paintable on the headless context: start-up with and without a mask
// file, strokes through the real input and UI hit test, the mask seen on the
// screen, the saved file, and its failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "painter/obj_paintable.h"
#include "painter/painter_log.h"
#include "painter_fixture.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/png_codec.h"
#include "platform/render/sorting_group.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/transform.h"
#include "platform/storage/files.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace painter_test {
namespace {
using pel::TouchPhase;

// The helpers look the painter and the scene's objects up afresh at each call, so they still hold
// after a test closes one screen and opens another.
class ObjPaintableTest : public PainterTest {
 protected:
  obj_paintable& p() { return dynamic_cast<obj_paintable&>(painter()); }
  pel::Object* find(const std::string& path) { return engine_->scene()->find(path); }
  std::string file() { return data_.file("paintdata_uut/mask/TestMask.png"); }
  std::vector<std::uint8_t> bytes() {
    std::vector<std::uint8_t> b;
    pel::files::readBytes(file(), b);
    return b;
  }
  // Opens a 300 x 300 picture (3 x 3 units) and runs the frames of a first start.
  void openSquare() {
    open("obj_paintable", 300, 300);
    frame(2);
  }
};

// One frame is not enough for a first start: the painter is still waiting after it, and the second
// one builds the objects. The sizes below follow from a picture of 3 units a side and a mask of
// 800 x 800 texels.
TEST_F(ObjPaintableTest, TheFirstStartMakesTheFoldersAndAnEmptyMaskAndBuildsTheObjects) {
  open("obj_paintable", 300, 300);
  frame();
  EXPECT_FALSE(p().isStarted()) << "the new file is waited for, into the next frame";
  frame();
  ASSERT_TRUE(p().isStarted());
  EXPECT_TRUE(pel::files::folderExists(data_.file("paintdata_uut")));
  EXPECT_TRUE(log_.hasInfo("created TestMask"));
  int w = 0, h = 0;
  const std::vector<std::uint8_t> saved = maskFile(w, h);
  EXPECT_EQ(glm::ivec2(w, h), glm::ivec2(800, 800));
  EXPECT_TRUE(std::all_of(saved.begin(), saved.end(), [](std::uint8_t v) { return v == 0; }));

  EXPECT_EQ(p().backgroundBoundsSize, glm::vec3(3, 3, 0));
  EXPECT_EQ(p().rect, (pel::Rect{0, 0, 800, 800}));
  EXPECT_EQ(p().workTexture->format(), pel::TextureFormat::RGBAHalf);
  pel::Object* boom = find("Boom");
  EXPECT_EQ(boom->transform().position(), glm::vec3(0, 0, -2));
  EXPECT_EQ(boom->getComponent<pel::BoxCollider2D>()->size, glm::vec2(3, 3));
  ASSERT_EQ(boomChildren(), 1);
  EXPECT_EQ(boom->children()[0]->name(), "lastSave");
  // This is 0.375: at 100 texels per unit the 800 texel mask would be 8 units wide, and 8 x 0.375
  // = 3 fits it to the picture.
  EXPECT_EQ(boom->children()[0]->transform().localScale, glm::vec3(3 * 0.5f / 4, 3 * 0.5f / 4, 0));
  pel::Camera* maskCamera = find("Camera4Mask")->getComponent<pel::Camera>();
  EXPECT_EQ(maskCamera->targetTexture, p().maskTarget);
  EXPECT_EQ(glm::ivec2(maskCamera->pixelWidth(), maskCamera->pixelHeight()), glm::ivec2(800, 800));
  // An orthographic size is half the view's height, so 1.5 frames the picture's 3 units exactly
  // and, with a square target, the same width.
  EXPECT_EQ(maskCamera->orthographicSize, 1.5f);
  EXPECT_EQ(maskCamera->nearClipPlane, -2.0f);
  EXPECT_EQ(maskCamera->farClipPlane, -1.0f);
  EXPECT_EQ(find("Group Mask")->getComponent<pel::SortingGroup>()->sortingOrder, 1);
  EXPECT_EQ(find("Group Mask/Picture"), p().background) << "the picture moves under the group";
  auto* picture = p().background->getComponent<pel::SpriteRenderer>();
  EXPECT_EQ(picture->maskInteraction, pel::SpriteMaskInteraction::VisibleInsideMask);
  EXPECT_EQ(picture->sortingOrder, 1);
  auto* mask = find("Group Mask/Sprite Masker")->getComponent<pel::SpriteMask>();
  EXPECT_TRUE(mask->isCustomRangeActive);
  EXPECT_EQ(mask->frontSortingOrder, 1);
  EXPECT_EQ(mask->sprite(), p().m_sprite);
  EXPECT_EQ(find("Brush")->transform().position(), glm::vec3(30, 0, -2));
  for (const char* name : {"Brush", "cover"}) {
    auto* r = find(name)->getComponent<pel::SpriteRenderer>();
    ASSERT_TRUE(r->material()) << name;
    EXPECT_EQ(r->material()->shader()->name().find("edit_mask") != std::string::npos, true) << name;
  }
  EXPECT_NE(find("Brush")->getComponent<pel::SpriteRenderer>()->material(),
            find("cover")->getComponent<pel::SpriteRenderer>()->material()) << "each its own copy";
  EXPECT_FALSE(showsPicture({0, 0})) << "nothing painted: the cover";
}

// The Began frame and each Stationary one add a stamp, four here, although the finger stays in
// place. The release turns them into the saved mask, after which lastSave carries the stroke and
// the stamps can go.
TEST_F(ObjPaintableTest, AHeldStillFingerAddsOneStampPerFrameAndTheReleaseBakesThem) {
  openSquare();
  touch(TouchPhase::Began, {0.5f, 0.5f});
  EXPECT_TRUE(p().updating);
  for (int i = 0; i < 3; ++i) touch(TouchPhase::Stationary, {0.5f, 0.5f});
  EXPECT_EQ(boomChildren(), 1 + 4) << "lastSave and one stamp per held frame";
  EXPECT_GT(maskAt({0.5f, 0.5f}), 0.9f);
  EXPECT_EQ(maskAt({-1, -1}), 0.0f);
  EXPECT_TRUE(showsPicture({0.5f, 0.5f})) << "the mask is at most one frame late";
  EXPECT_FALSE(showsPicture({-1, 1}));
  pel::Object* stamp = find("Boom")->children()[1].get();
  EXPECT_LT(glm::distance(stamp->transform().position(), glm::vec3(0.5f, 0.5f, -2)), 1e-5f);

  touch(TouchPhase::Ended, {0.5f, 0.5f});
  EXPECT_FALSE(p().updating);
  EXPECT_EQ(boomChildren(), 1) << "the stamps go at the end of the release frame";
  int w = 0, h = 0;
  const std::vector<std::uint8_t> saved = maskFile(w, h);
  ASSERT_EQ(w, 800);
  // The stroke lies (0.5 + 1.5) / 3 = 2/3 of the way across and up, which is texel 533 of 800 on
  // both axes. With four bytes a texel its alpha is at (533 * 800 + 533) * 4 + 3. Rows count
  // upwards from the picture's bottom edge.
  const int at = (static_cast<int>((0.5f + 1.5f) / 3 * 800) * 800 + static_cast<int>((0.5f + 1.5f) / 3 * 800)) * 4;
  EXPECT_GT(saved[static_cast<std::size_t>(at + 3)], 230);
  EXPECT_EQ(find("Boom/lastSave")->getComponent<pel::SpriteRenderer>()->sprite(), p().m_sprite);
  frame(2);
  EXPECT_TRUE(showsPicture({0.5f, 0.5f})) << "still revealed from lastSave alone";
}

// Button and picture overlap at the bottom left: the picture's corner is at screen (80, 80) and
// the button reaches to (100, 100). The UI has to win the press there, yet the release saves
// whatever lies under the finger.
TEST_F(ObjPaintableTest, APressOnTheUiPaintsNothingAndItsReleaseStillSaves) {
  openSquare();
  const glm::vec2 onButton{90, 90};  // the button's corner over the picture's, at (-1.375, -1.375)
  // The first start already wrote a good 800 x 800 file. Spoiling it makes the size check below
  // prove that the release wrote a new one.
  pel::files::writeText(file(), "not a picture any more");
  touchScreen(TouchPhase::Began, onButton);
  touchScreen(TouchPhase::Stationary, onButton);
  EXPECT_EQ(boomChildren(), 1);
  EXPECT_FALSE(p().updating);
  touchScreen(TouchPhase::Ended, onButton);
  int w = 0, h = 0;
  maskFile(w, h);
  EXPECT_EQ(w, 800) << "the release over the UI wrote the mask";
  touchScreen(TouchPhase::Began, onButton + glm::vec2(20, 20));  // beside the button it paints
  EXPECT_EQ(boomChildren(), 2);
  touchScreen(TouchPhase::Ended, onButton + glm::vec2(20, 20));
}

// resetBoom clears the working mask but leaves the saved stroke in lastSave. A later held finger
// copies the mask anew and so brings that stroke back, even when no stamp is made.
TEST_F(ObjPaintableTest, APressOutsideEveryColliderAddsNoStampButStillCopies) {
  openSquare();
  press({0, 0}, 1);
  p().resetBoom();
  EXPECT_EQ(maskAt({0, 0}), 0.0f);
  EXPECT_EQ(find("Canvas/Percent")->getComponent<pel::Text>()->text, "0%");
  frame();
  EXPECT_FALSE(showsPicture({0, 0})) << "after a reset nothing is revealed";
  // World (2.2, 2.2) is screen (376, 376), under the percent text. That text is no raycast target,
  // so the UI lets the press through and it then misses the colliders.
  touch(TouchPhase::Began, {2.2f, 2.2f});  // beside the 3 x 3 picture
  touch(TouchPhase::Stationary, {2.2f, 2.2f});
  EXPECT_EQ(boomChildren(), 1);
  EXPECT_GT(maskAt({0, 0}), 0.9f) << "the copy brought back the last saved mask";
  touch(TouchPhase::Ended, {2.2f, 2.2f});
}

// Nothing is released before the reset, so lastSave is still empty and a mark at the old place
// could come from a left-over stamp alone.
TEST_F(ObjPaintableTest, AResetWhileAFingerIsHeldDropsTheStrokesStamps) {
  openSquare();
  touch(TouchPhase::Began, {-0.8f, 0.5f});
  touch(TouchPhase::Stationary, {-0.8f, 0.5f});
  ASSERT_GT(boomChildren(), 1) << "stamps present at the reset";
  ASSERT_GT(maskAt({-0.8f, 0.5f}), 0.9f);
  p().resetBoom();
  EXPECT_EQ(maskAt({-0.8f, 0.5f}), 0.0f);
  // The finger goes on elsewhere: the mask is drawn again from what Boom
  // holds, the last saved mask (empty) and the stamps after the reset.
  touch(TouchPhase::Moved, {0.8f, -0.5f});
  touch(TouchPhase::Stationary, {0.8f, -0.5f});
  EXPECT_GT(maskAt({0.8f, -0.5f}), 0.9f);
  EXPECT_EQ(maskAt({-0.8f, 0.5f}), 0.0f) << "a stamp from before the reset came back";
  touch(TouchPhase::Ended, {0.8f, -0.5f});
  frame();
  EXPECT_TRUE(showsPicture({0.8f, -0.5f}));
  EXPECT_FALSE(showsPicture({-0.8f, 0.5f}));
}

// The mask is laid out around the picture, not the world's origin. The touched point (1.6, 0.2) is
// (0.9, 0.8) from the picture's centre and falls near texel (640, 613). Measured from the origin,
// its x would be (1.6 + 1.5) / 3, above 1 and off the mask.
TEST_F(ObjPaintableTest, APictureAwayFromTheOriginIsRevealedWhereItIsTouched) {
  const glm::vec2 at{0.7f, -0.6f};
  open("obj_paintable", 300, 300, at);
  frame(2);
  ASSERT_TRUE(p().isStarted());
  const glm::vec2 touched = at + glm::vec2(0.9f, 0.8f), other = at - glm::vec2(0.9f, 0.8f);
  press(touched, 2);
  EXPECT_GT(maskAt(touched), 0.9f) << "the mask texel under the finger";
  EXPECT_EQ(maskAt(other), 0.0f);
  EXPECT_EQ(maskAt(at), 0.0f);
  frame();
  EXPECT_TRUE(showsPicture(touched));
  EXPECT_FALSE(showsPicture(other));
  EXPECT_FALSE(showsPicture(at));
}

TEST_F(ObjPaintableTest, APictureWiderThanTallRevealsOnlyItsCentredSquare) {
  open("obj_paintable", 450, 300);  // 4.5 x 3: the mask's square spans x -1.5 .. 1.5
  frame(2);
  for (const glm::vec2 at : {glm::vec2(-1.9f, 0), glm::vec2(0, 0)}) press(at, 2);
  // The mask is read at the centre alone: x = -1.9 would map to a negative texel, as (-1.9 + 1.5)
  // / 3 is below zero.
  EXPECT_EQ(maskAt({0, 0}) > 0.9f, true);
  frame();
  EXPECT_TRUE(showsPicture({0, 0}));
  EXPECT_FALSE(showsPicture({-1.9f, 0})) << "stamped (the collider spans the picture) but never seen";
  EXPECT_FALSE(showsPicture({-1.7f, 0.2f}));
}

// With a file in place there is nothing to wait for, so the painter is ready before any frame
// runs. Bytes and write time are both compared, because writing the same mask again would leave
// the bytes equal.
TEST_F(ObjPaintableTest, ASecondStartWithAMaskShowsItAtOnceAndWritesNothing) {
  openSquare();
  press({-0.5f, 0.5f}, 2);
  const std::vector<std::uint8_t> before = bytes();
  const auto written = std::filesystem::last_write_time(file());
  close();
  log_.clear();
  open("obj_paintable", 300, 300);
  EXPECT_TRUE(p().isStarted()) << "built in the screen-open hook";
  EXPECT_GT(maskAt({-0.5f, 0.5f}), 0.9f);
  frame();
  EXPECT_TRUE(showsPicture({-0.5f, 0.5f}));
  EXPECT_FALSE(showsPicture({0.5f, -0.5f}));
  EXPECT_EQ(bytes(), before);
  EXPECT_EQ(std::filesystem::last_write_time(file()), written);
  EXPECT_FALSE(log_.hasInfo("created"));
}

// The file exists in each case, so the start does not wait, but its content is refused with a
// logged error and the mask begins empty. Painting goes on, and the release replaces the bad file.
TEST_F(ObjPaintableTest, AMaskFileThatCannotBeUsedCountsAsEmpty) {
  // Filled with 255, so if this 4 x 4 picture were taken as a mask after all, the centre would
  // read 1 and not 0.
  const std::vector<std::uint8_t> wrongSize = pel::png::encodeRgba8(std::vector<std::uint8_t>(4 * 4 * 4, 255), 4, 4);
  const struct {
    const char* name;
    std::vector<std::uint8_t> content;
  } cases[] = {{"empty", {}}, {"garbage", {'n', 'o', 't', ' ', 'p', 'n', 'g'}}, {"another size", wrongSize}};
  for (const auto& c : cases) {
    pel::files::createFolder(data_.file("paintdata_uut/mask"));
    ASSERT_TRUE(pel::files::writeBytes(file(), c.content));
    log_.clear();
    open("obj_paintable", 300, 300);
    ASSERT_TRUE(p().isStarted()) << c.name;
    EXPECT_GE(log_.errorCount(pel::painter_log::kMaskFileNotAMask), 1) << c.name;
    EXPECT_EQ(maskAt({0, 0}), 0.0f) << c.name;
    press({0, 0}, 1);
    int w = 0, h = 0;
    maskFile(w, h);
    EXPECT_EQ(w, 800) << c.name << ": the next release writes a good mask";
    close();
  }
}

// A plain file holding the folder's name keeps both the folder and the mask file from being
// created. The strokes stay in memory and each release logs one write error: 1 after the first
// press, 2 after the second.
TEST_F(ObjPaintableTest, WithoutAWritableFolderItPaintsInMemoryAndTriesAgainAtEachRelease) {
  ASSERT_TRUE(pel::files::writeText(data_.file("paintdata_uut"), "a file where the folder should be"));
  open("obj_paintable", 300, 300);
  ASSERT_TRUE(p().isStarted()) << "started at once, without a file";
  EXPECT_TRUE(log_.hasError(pel::painter_log::kFolderNotCreated, "paintdata_uut"));
  press({0.5f, 0}, 2);
  const int errors = log_.errorCount(pel::painter_log::kMaskFileNotWritten);
  EXPECT_EQ(errors, 1);
  EXPECT_GT(maskAt({0.5f, 0}), 0.9f) << "the stroke stays, never replaced by an older file";
  frame();
  EXPECT_TRUE(showsPicture({0.5f, 0}));
  press({-0.5f, 0}, 1);
  EXPECT_EQ(log_.errorCount(pel::painter_log::kMaskFileNotWritten), errors + 1);
  EXPECT_GT(maskAt({0.5f, 0}), 0.9f);
  EXPECT_GT(maskAt({-0.5f, 0}), 0.9f);
}

// A stamp takes its sprite and scale from the brush as it is when the stamp is made. The 20 pixel
// square is 0.2 units wide, so at size 1.5 the stamp measures 0.3.
TEST_F(ObjPaintableTest, BrushShapeAndSizeChangeTheNextStamps) {
  openSquare();
  pel::Slider slider;
  slider.maxValue = 3;
  slider.setValue(1.5f);
  p().changeBrushSize(&slider);
  EXPECT_EQ(p().BrushSize, 1.5f);
  EXPECT_EQ(find("Brush")->transform().localScale, glm::vec3(1.5f));
  auto shape = solidSprite(20, 20, glm::vec4(1));
  p().changeBrush(shape);
  EXPECT_EQ(find("Brush")->getComponent<pel::SpriteRenderer>()->sprite(), shape);
  touch(TouchPhase::Began, {0, 0});
  pel::Object* stamp = find("Boom")->children().back().get();
  EXPECT_EQ(stamp->getComponent<pel::SpriteRenderer>()->sprite(), shape);
  EXPECT_NEAR(stamp->getComponent<pel::SpriteRenderer>()->bounds().size.x, 0.2f * 1.5f, 1e-5f)
      << "1.5 times the brush sprite's size";
  touch(TouchPhase::Ended, {0, 0});
}

// The functions come in pairs, the one ending in 2 undoing the other. The two picture buttons
// change places, so exactly one of them is active after either call, and the cover's sprite
// changes with them.
TEST_F(ObjPaintableTest, TheHideButtonsSwapThePanelTheButtonsAndTheCoverLook) {
  openSquare();
  // These live on the stack and the painter gets plain pointers to them, so no frame is run once
  // they are set.
  pel::Object panel("panel"), hide("hide"), hide2("hide2");
  p().m_uiPanel = &panel;
  p().m_hideImgBtn = &hide;
  p().m_hideImgBtn2 = &hide2;
  p().coverImageBlack = solidSprite(4, 4, {0, 0, 0, 1});
  p().onhideUIBtn();
  EXPECT_FALSE(panel.activeSelf());
  p().onhideUIBtn2();
  EXPECT_TRUE(panel.activeSelf());
  auto* cover = find("cover")->getComponent<pel::SpriteRenderer>();
  p().onhideImgBtn();
  EXPECT_EQ(std::make_pair(hide.activeSelf(), hide2.activeSelf()), std::make_pair(false, true));
  EXPECT_EQ(cover->sprite(), p().coverImageBlack);
  p().onhideImgBtn2();
  EXPECT_EQ(std::make_pair(hide.activeSelf(), hide2.activeSelf()), std::make_pair(true, false));
  EXPECT_EQ(cover->sprite(), p().coverImage);
}

}  // namespace
}  // namespace painter_test
