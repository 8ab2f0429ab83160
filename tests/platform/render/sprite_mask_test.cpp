// Sprite masks and sorting groups on the real GL context: a masked sprite
// shows exactly where a reaching mask's alpha is above its cut-off, the
// sorting range and the sorting group decide which masks reach a sprite, and
// a sorting group draws its renderers as one unit.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/readable_texture.h"
#include "platform/render/sorting_group.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/transform.h"
#include "support/gl_fixture.h"

namespace {
using pel::Object;
using pel::SpriteMaskInteraction;

// The sprite textures and the render target share this size, so each texel lands on one pixel and
// results can be compared exactly, without tolerance.
constexpr int kSize = 8;
const glm::u8vec4 kBackground{0, 0, 255, 255};
const glm::u8vec4 kWhite{255, 255, 255, 255};

// The alpha (0..255) of mask texel (x, y): values on both sides of the cut-offs tried.
std::uint8_t maskAlpha(int x, int y) {
  // Values sit in pairs around the tested cut-offs: 50 and 52 around 0.2 (51/255), 127 and 129
  // around 0.5, 0 and 1 around 0.0, 254 and 255 around 0.999. The step of 5 per column and 3 per
  // row mixes them: texel (1, 0) takes index 5, which is 129, and texel (7, 7) takes 56 % 13 = 4,
  // which is 127.
  static constexpr std::uint8_t kValues[] = {0, 1, 50, 52, 127, 129, 200, 254, 255, 13, 90, 180, 31};
  return kValues[static_cast<std::size_t>(x * 5 + y * 3) % std::size(kValues)];
}

// A kSize x kSize sprite of one world unit per pixel, centred.
std::shared_ptr<pel::Sprite> wholeViewSprite(const std::function<glm::vec4(int, int)>& texel) {
  auto texture = pel::ReadableTexture::create(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) texture->setPixel(x, y, texel(x, y));
  // Point sampling keeps neighbouring alphas from blending, which would move values across a
  // cut-off.
  texture->setFilterMode(pel::FilterMode::Point);
  // The pixels set above are CPU-side until this upload, so it has to come after the loop.
  texture->apply();
  // With the pivot in the middle and one pixel per unit, the sprite spans -4 to 4 on both axes,
  // which is what the camera in SetUp shows.
  return pel::Sprite::create(texture, {0, 0, kSize, kSize}, {0.5f, 0.5f}, 1.0f);
}

// Holds a scene with one camera that looks at an 8 x 8 target. Tests add masks and pictures to it,
// then compare a rendered frame with a rule written in terms of maskAlpha.
class SpriteMaskTest : public pel::test::GlTest {
 protected:
  // The base runs first because the render target made below needs its GL set-up.
  void SetUp() override {
    GlTest::SetUp();
    // One world unit per pixel: pixel (x, y) is the mask texel (x, y).
    camera_ = add("camera")->addComponent<pel::Camera>();
    camera_->transform().localPosition = {0, 0, -10};
    // The orthographic size is half the view height: 4 units up and 4 down give 8 units over 8
    // pixels.
    camera_->orthographicSize = kSize / 2.0f;
    camera_->backgroundColor = glm::vec4(kBackground) / 255.0f;
    camera_->targetTexture = pel::RenderTarget::create(kSize, kSize);
  }
  // The parent, or the scene when there is none, takes ownership; the returned pointer is only
  // borrowed and stays usable while that owner keeps the object.
  Object* add(const std::string& name, Object* parent = nullptr) {
    auto made = std::make_unique<Object>(name);
    return parent ? parent->addChild(std::move(made)) : scene_.addRoot(std::move(made));
  }
  // The cut-off is left at the component's default. Tests that don't set it expect 0.2, so
  // changing that default breaks them.
  pel::SpriteMask* mask(Object* parent = nullptr) {
    auto* m = add("mask", parent)->addComponent<pel::SpriteMask>();
    m->setSprite(wholeViewSprite([](int x, int y) { return glm::vec4(1, 1, 1, maskAlpha(x, y) / 255.0f); }));
    return m;
  }
  // The sprite is one solid colour over the whole view, so any pixel where it is missing can only
  // come from masking or from something drawn over it. White is the default because
  // expectShownWhere compares against kWhite.
  pel::SpriteRenderer* picture(int order, SpriteMaskInteraction interaction, Object* parent = nullptr,
                               const glm::vec4& colour = glm::vec4(1)) {
    auto* r = add("picture", parent)->addComponent<pel::SpriteRenderer>();
    r->setSprite(wholeViewSprite([colour](int, int) { return colour; }));
    r->sortingOrder = order;
    r->maskInteraction = interaction;
    return r;
  }
  // Every pixel: white where `shown(x, y)`, the background elsewhere.
  void expectShownWhere(const std::function<bool(int, int)>& shown, const std::string& what) {
    camera_->render();
    const std::vector<glm::u8vec4> pixels = readPixels(camera_->targetTexture);
    // Mismatches are counted and reported once per frame, not with up to 64 separate failures.
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (pixels[static_cast<std::size_t>(y * kSize + x)] != (shown(x, y) ? kWhite : kBackground)) ++wrong;
    EXPECT_EQ(wrong, 0) << what;
  }

  // The scene owns the camera object, so camera_ is valid for as long as scene_ is.
  pel::Scene scene_{"masks"};
  pel::Camera* camera_ = nullptr;
};

TEST_F(SpriteMaskTest, InsideShowsExactlyWhereTheMaskAlphaIsAboveTheCutoff) {
  pel::SpriteMask* m = mask();
  picture(0, SpriteMaskInteraction::VisibleInsideMask);
  // This must be checked before the first render, since rendering with the mask is what adds the
  // stencil.
  EXPECT_FALSE(camera_->targetTexture->hasStencil()) << "a target gets a stencil only when a mask needs one";
  // The comparison is strict. At 0.0 an alpha of 0 stays hidden while 1 shows; at 0.2 the value 50
  // (0.196) is hidden and 52 (0.204) shows; at 0.999 only 255 passes, as 254 is 0.996.
  for (float cutoff : {0.2f, 0.5f, 0.0f, 0.999f}) {
    m->alphaCutoff = cutoff;
    expectShownWhere([cutoff](int x, int y) { return maskAlpha(x, y) / 255.0f > cutoff; },
                     "cut-off " + std::to_string(cutoff));
  }
  // The same target object has gained its stencil while rendering; it was not replaced by another
  // one.
  EXPECT_TRUE(camera_->targetTexture->hasStencil());
}

TEST_F(SpriteMaskTest, OutsideShowsExactlyWhereTheMaskAlphaIsNotAboveTheCutoff) {
  mask()->alphaCutoff = 0.5f;
  picture(0, SpriteMaskInteraction::VisibleOutsideMask);
  // The exact complement of the inside rule, so no pixel belongs to both or to neither: 127
  // (0.498) shows and 129 (0.506) is hidden.
  expectShownWhere([](int x, int y) { return !(maskAlpha(x, y) / 255.0f > 0.5f); }, "outside");
}

TEST_F(SpriteMaskTest, OnTheScreenToo) {
  mask();
  picture(0, SpriteMaskInteraction::VisibleInsideMask);
  // A null target sends the camera to the screen, which is larger than the sprites, so the view is
  // set up again to keep one unit per pixel.
  camera_->targetTexture = nullptr;
  // The expression comes to half the screen size in units. With a screen of 64 pixels it would be
  // 32, showing 64 units.
  camera_->orthographicSize = kSize / 2.0f * pel::test::kGlScreenSize / kSize;  // the mask in the bottom-left corner
  // Puts the view's left and bottom edges at -4, where the sprite begins. For the same 64-pixel
  // screen the camera stands at 28, and 28 - 32 = -4, so screen pixel (0, 0) is mask texel (0, 0).
  camera_->transform().localPosition = {camera_->orthographicSize - kSize / 2.0f,
                                        camera_->orthographicSize - kSize / 2.0f, -10};
  camera_->render();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      EXPECT_EQ(pixel(nullptr, x, y), maskAlpha(x, y) / 255.0f > 0.2f ? kWhite : kBackground) << x << ", " << y;
}

TEST_F(SpriteMaskTest, TheSortingRangeDecidesWhichSpritesAMaskReaches) {
  // The range excludes its back order and includes its front order, so equal ends contain nothing.
  // The last two rows leave the range off, and there orders far from the stored 0 and 0 are still
  // reached.
  const struct {
    bool customRange;
    int back, front, order;
    bool reached;
  } cases[] = {
      {true, 0, 1, 1, true},     // the front order is in the range
      {true, 0, 1, 0, false},    // the back order is not
      {true, 0, 1, 2, false},
      {true, -5, 5, -4, true},
      {true, 3, 3, 3, false},    // an empty range
      {false, 0, 0, 7, true},    // without a custom range every order
      {false, 0, 0, -7, true},
  };
  pel::SpriteMask* m = mask();
  pel::SpriteRenderer* r = picture(0, SpriteMaskInteraction::VisibleInsideMask);
  // One mask and one sprite serve all cases, so every field that matters is set again each time;
  // nothing carries over from the case before.
  for (const auto& c : cases) {
    m->isCustomRangeActive = c.customRange;
    m->backSortingOrder = c.back;
    m->frontSortingOrder = c.front;
    r->sortingOrder = c.order;
    const std::string what = "range (" + std::to_string(c.back) + ", " + std::to_string(c.front) + "] " +
                             (c.customRange ? "on" : "off") + ", order " + std::to_string(c.order);
    if (c.reached)
      expectShownWhere([](int x, int y) { return maskAlpha(x, y) / 255.0f > 0.2f; }, what);
    else
      expectShownWhere([](int, int) { return false; }, what + ": a sprite inside no mask shows nowhere");
  }
}

TEST_F(SpriteMaskTest, AMaskReachesOnlyTheSpritesOfItsOwnSortingGroup) {
  Object* groupA = add("group A");
  groupA->addComponent<pel::SortingGroup>();
  Object* groupB = add("group B");
  groupB->addComponent<pel::SortingGroup>();
  pel::SpriteMask* m = mask(groupA);
  pel::SpriteRenderer* r = picture(0, SpriteMaskInteraction::VisibleInsideMask, groupB);
  expectShownWhere([](int, int) { return false; }, "a mask of another group");
  // Only the sprite moves, so the change in the picture comes from group membership alone.
  r->object().setParent(groupA);
  expectShownWhere([](int x, int y) { return maskAlpha(x, y) / 255.0f > 0.2f; }, "the same group");
  // Moving to a null parent takes the mask out of group A while the sprite stays in it.
  m->object().setParent(nullptr);
  expectShownWhere([](int, int) { return false; }, "a mask in no group does not reach into a group");
  // Mask and sprite now both stand outside any group, where the mask would otherwise reach the
  // sprite, so being disabled is the only thing that can hide it.
  m->setEnabled(false);
  r->object().setParent(nullptr);
  expectShownWhere([](int, int) { return false; }, "a disabled mask reaches nothing");
}

TEST_F(SpriteMaskTest, PlainSpritesAroundMaskedOnesAreUntouched) {
  mask();
  picture(1, SpriteMaskInteraction::VisibleInsideMask);
  // Black instead of white, so a hole in the masked sprite reveals this one and can be told from
  // the blue background.
  picture(0, SpriteMaskInteraction::None, nullptr, {0, 0, 0, 1});  // under the masked one
  camera_->render();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      EXPECT_EQ(pixel(camera_->targetTexture, x, y), maskAlpha(x, y) / 255.0f > 0.2f ? kWhite : glm::u8vec4(0, 0, 0, 255));
  // Drawn after masked sprites, this one must ignore whatever mask state they used and cover all
  // 64 pixels.
  picture(2, SpriteMaskInteraction::None);  // over it: everywhere
  expectShownWhere([](int, int) { return true; }, "a plain sprite drawn last");
}

TEST_F(SpriteMaskTest, ASortingGroupDrawsAsOneUnitAtItsOwnOrder) {
  // Red (order 3, no group) against a group of order 1 holding green (5) over black (-5).
  Object* group = add("group");
  auto* sorting = group->addComponent<pel::SortingGroup>();
  sorting->sortingOrder = 1;
  picture(3, SpriteMaskInteraction::None, nullptr, {1, 0, 0, 1});
  picture(5, SpriteMaskInteraction::None, group, {0, 1, 0, 1});
  picture(-5, SpriteMaskInteraction::None, group, {0, 0, 0, 1});
  camera_->render();
  // The group at order 1 is drawn before red at order 3. If members were sorted one by one, green
  // at 5 would cover red. All three fill the view, so a single pixel is enough.
  EXPECT_EQ(pixel(camera_->targetTexture, 3, 3), glm::u8vec4(255, 0, 0, 255)) << "the group's order, not its members'";
  // Order 4 lifts the whole group over red, including the black member whose own order is -5.
  sorting->sortingOrder = 4;
  camera_->render();
  EXPECT_EQ(pixel(camera_->targetTexture, 3, 3), glm::u8vec4(0, 255, 0, 255)) << "members in their own order";
  std::vector<std::string> names;
  // The sorting orders serve as names, since they differ. The expected list is the draw order of
  // the last frame: red first, then the group's members from back to front.
  for (pel::Renderer* r : camera_->visibleRenderers()) names.push_back(std::to_string(r->sortingOrder));
  EXPECT_EQ(names, (std::vector<std::string>{"3", "-5", "5"}));
}

}  // namespace
