#include "view/raycast_mask.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/render/readable_texture.h"
#include "platform/runtime/object.h"
#include "platform/ui/button.h"
#include "platform/ui/hit_test.h"
#include "support/gl_fixture.h"
#include "support/ui_input.h"
#include "view_fixture.h"

namespace view_test {
namespace {

// Runs on the 128 x 128 headless screen; the element is centred on it.
class RaycastMaskTest : public pel::test::GlTest {
 protected:
  // A w x h texture, transparent but for the listed pixels at `alpha`.
  static std::shared_ptr<pel::ReadableTexture> texture(int w, int h, std::vector<glm::ivec2> opaque,
                                                       float alpha = 1.0f) {
    auto t = pel::ReadableTexture::create(w, h);
    for (glm::ivec2 p : opaque) t->setPixel(p.x, p.y, glm::vec4(1, 1, 1, alpha));
    t->apply();
    return t;
  }
  // Opens a canvas with one masked image of `size` units, pivot `pivot`,
  // drawing type `type`, at the screen's centre, showing `sprite`; it is a
  // button bound to nothing, so taps can be counted through its listener.
  void openImage(glm::vec2 size, std::shared_ptr<pel::Sprite> sprite, int type = 0, glm::vec2 pivot = {0.5f, 0.5f}) {
    json image = node("Img", {component("RectTransform", {{"sizeDelta", {size.x, size.y}}, {"pivot", {pivot.x, pivot.y}}}),
                              component("Image", {{"type", type}}), component("RaycastMask"), component("Button")});
    world.open({node("Canvas", {component("RectTransform"), component("Canvas")}, {image})});
    world.get<pel::Image>("Canvas/Img")->sprite = std::move(sprite);
    clicks = 0;
    world.get<pel::Button>("Canvas/Img")->addListener([this] { ++clicks; });
  }
  RaycastMask* mask() { return world.get<RaycastMask>("Canvas/Img"); }
  bool hits(glm::vec2 p) { return pel::raycastUi(p).graphic != nullptr; }

  ViewWorld world;
  int clicks = 0;
};

TEST_F(RaycastMaskTest, TheCentreOfASimpleImageMapsToTheSpritesCentrePixel) {
  // 100 x 50 units showing a 200 x 100 sprite: one unit is two texels.
  openImage({100, 50}, pel::Sprite::create(texture(200, 100, {{100, 50}})));
  EXPECT_TRUE(mask()->isValidHit({64.0f, 64.0f}, nullptr));
  EXPECT_FALSE(mask()->isValidHit({64.6f, 64.0f}, nullptr)) << "texel 101";
  EXPECT_FALSE(mask()->isValidHit({63.6f, 64.0f}, nullptr)) << "texel 99";
  EXPECT_FALSE(mask()->isValidHit({64.0f, 64.6f}, nullptr)) << "row 51";
  EXPECT_TRUE(hits({64.0f, 64.0f}));
  EXPECT_FALSE(hits({70.0f, 64.0f}));
}

TEST_F(RaycastMaskTest, ASimpleImageOfAPartOfATextureReadsThatPart) {
  // A 20 x 10 sprite at (16, 8) of a 40 x 20 texture, drawn 40 x 20 units:
  // one texel is two units. The sprite's texel (15, 2) is opaque; the
  // texture's texel (15, 2), outside the sprite, is transparent.
  openImage({40, 20}, pel::Sprite::create(texture(40, 20, {{16 + 15, 8 + 2}}), {16, 8, 20, 10}, {0.5f, 0.5f}));
  const glm::vec2 corner{64.0f - 20.0f, 64.0f - 10.0f};
  EXPECT_TRUE(mask()->isValidHit(corner + glm::vec2(15.5f, 2.5f) * 2.0f, nullptr));
  EXPECT_FALSE(mask()->isValidHit(corner + glm::vec2(14.5f, 2.5f) * 2.0f, nullptr)) << "sprite texel 14";
  EXPECT_FALSE(mask()->isValidHit(corner + glm::vec2(15.5f, 3.5f) * 2.0f, nullptr)) << "sprite row 3";
  pel::test::tapAt(world.engine, corner + glm::vec2(15.5f, 2.5f) * 2.0f);
  EXPECT_EQ(clicks, 1);
}

TEST_F(RaycastMaskTest, OnlyAFullyTransparentPixelIsAMiss) {
  struct Case {
    float alpha;
    bool hit;
  };
  for (const Case& c : {Case{0.0f, false}, Case{1.0f / 255.0f, true}, Case{1.0f, true}}) {
    auto t = pel::ReadableTexture::create(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) t->setPixel(x, y, glm::vec4(0.3f, 0.3f, 0.3f, c.alpha));
    t->apply();
    openImage({40, 40}, pel::Sprite::create(t));
    EXPECT_EQ(mask()->isValidHit({64, 64}, nullptr), c.hit) << c.alpha * 255;
    pel::test::tapAt(world.engine, {64, 64});
    EXPECT_EQ(clicks, c.hit ? 1 : 0) << "a tap through the hit test, alpha " << c.alpha * 255;
  }
}

TEST_F(RaycastMaskTest, ASlicedImageKeepsItsBordersAtPixelSize) {
  // A 30 x 10 sprite at x = 5 of a 40 x 10 texture, border 10 left and right,
  // drawn 90 units wide (three times). Columns 7, 20 and 33 are opaque.
  auto t = texture(40, 10, {{7, 5}, {20, 5}, {33, 5}});
  openImage({90, 10}, pel::Sprite::create(t, {5, 0, 30, 10}, {0.5f, 0.5f}, 100.0f, {10, 0, 10, 0}), 1, {0, 0.5f});
  const float left = 64.0f;  // pivot on the left edge at the screen's centre
  EXPECT_TRUE(mask()->isValidHit({left + 2.0f, 64}, nullptr)) << "2 units in: column s.x + 2";
  EXPECT_FALSE(mask()->isValidHit({left + 3.0f, 64}, nullptr));
  EXPECT_TRUE(mask()->isValidHit({left + 45.0f, 64}, nullptr)) << "the middle stretches: column 20";
  EXPECT_TRUE(mask()->isValidHit({left + 88.0f, 64}, nullptr)) << "right border: column 33";
  world.get<pel::Image>("Canvas/Img")->type = pel::ImageType::Simple;
  EXPECT_FALSE(mask()->isValidHit({left + 2.0f, 64}, nullptr)) << "stretched, 2 units are less than a column";
}

TEST_F(RaycastMaskTest, APointOnTheFarEdgeReadsTheEdgePixelNotPastIt) {
  openImage({100, 50}, pel::Sprite::create(texture(200, 100, {{199, 99}})));
  EXPECT_TRUE(mask()->isValidHit({114.0f, 89.0f}, nullptr));
}

TEST_F(RaycastMaskTest, ASwappedSpriteIsTestedWithItsOwnAlpha) {
  openImage({40, 40}, pel::Sprite::create(texture(4, 4, {})));
  EXPECT_FALSE(hits({64, 64}));
  world.get<pel::Image>("Canvas/Img")->sprite = pel::Sprite::create(texture(4, 4, {{2, 2}}));
  EXPECT_TRUE(hits({64, 64}));
}

TEST_F(RaycastMaskTest, AnUnreadableTextureLogsOnceRemovesTheFilterAndAnswersFalse) {
  auto t = texture(4, 4, {});
  t->apply(true);  // no CPU copy any more
  ASSERT_FALSE(t->isReadable());
  openImage({40, 40}, pel::Sprite::create(t));
  pel::LogCapture log;
  EXPECT_FALSE(hits({64, 64})) << "the first query answers false";
  EXPECT_EQ(log.errorCount(RaycastMask::kNotReadable), 1);
  EXPECT_TRUE(hits({64, 64})) << "then the whole rectangle takes hits";
  world.frame();
  EXPECT_EQ(mask(), nullptr) << "the filter is gone";
  pel::test::tapAt(world.engine, {64, 64});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log.errorCount(RaycastMask::kNotReadable), 1);
}

}  // namespace
}  // namespace view_test
