// 2D ray casts against box colliders that follow their object's transform,
// including the zero direction an orthographic camera's ray gives in x-y.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/transform.h"

namespace {
using pel::BoxCollider2D;
using pel::Object;
using pel::physics2d::raycast;

// raycast is handed no scene, so each test puts its boxes into the one opened here in the
// fixture's own engine.
class Physics2DTest : public ::testing::Test {
 protected:
  void SetUp() override { engine_.openScene(std::make_unique<pel::Scene>("physics")); }
  // The scene takes ownership of the object; the returned collider is a plain pointer that is
  // valid only while the object lives.
  BoxCollider2D* box(const std::string& name, const glm::vec3& at, const glm::vec2& size) {
    Object* o = engine_.scene()->addRoot(std::make_unique<Object>(name));
    o->transform().localPosition = at;
    auto* c = o->addComponent<BoxCollider2D>();
    c->size = size;
    return c;
  }
  pel::Engine engine_;
};

// Centred on (1, 2) with size 4 x 6, the box covers x -1 to 3 and y -1 to 5, edges included. Its z
// of -2 has no effect on the result.
TEST_F(Physics2DTest, AZeroDirectionHitsTheColliderHoldingTheOrigin) {
  BoxCollider2D* picture = box("picture", {1, 2, -2}, {4, 6});
  const struct {
    glm::vec2 origin;
    bool hit;
  } cases[] = {{{1, 2}, true}, {{-1, -1}, true}, {{3, 5}, true} /* the corner */, {{3.01f, 2}, false},
               {{1, 5.2f}, false}, {{-5, 0}, false}};
  for (const auto& c : cases) {
    const pel::RaycastHit2D hit = raycast(c.origin, {0, 0});
    EXPECT_EQ(hit.collider, c.hit ? picture : nullptr) << c.origin.x << ", " << c.origin.y;
    if (hit) {
      EXPECT_EQ(hit.point, c.origin);
      EXPECT_EQ(hit.distance, 0.0f);
    }
  }
}

// The near box spans x 4 to 6 and the far one 9 to 11. The direction's length must not scale the
// result: (3, 0) still gives a distance of 4 in world units, not 4/3. Cast from x = 20 to the
// left, the far box comes first.
TEST_F(Physics2DTest, ARayHitsTheNearestColliderOnItsWay) {
  BoxCollider2D* nearBox = box("near", {5, 0, 0}, {2, 2});
  BoxCollider2D* farBox = box("far", {10, 0, 0}, {2, 2});
  pel::RaycastHit2D hit = raycast({0, 0}, {3, 0});  // any length
  EXPECT_EQ(hit.collider, nearBox);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
  EXPECT_NEAR(hit.point.x, 4.0f, 1e-5f);
  EXPECT_EQ(raycast({20, 0.5f}, {-1, 0}).collider, farBox);
  EXPECT_EQ(raycast({0, 0}, {1, 0}, 3.9f).collider, nullptr) << "beyond the distance";
  EXPECT_EQ(raycast({0, 0}, {-1, 0}).collider, nullptr) << "away from every box";
  EXPECT_EQ(raycast({0, 1.5f}, {1, 0}).collider, nullptr) << "passing above";
  hit = raycast({5, 0.5f}, {1, 0});
  EXPECT_EQ(hit.collider, nearBox) << "a ray that starts inside hits at once";
  EXPECT_EQ(hit.distance, 0.0f);
}

// Turned by 90 degrees, the 4 x 1 box reaches 0.5 along x and 2 along y, so (0, 1.9) is inside and
// (1.9, 0) is not.
TEST_F(Physics2DTest, TheBoxFollowsRotationScaleAndOffset) {
  BoxCollider2D* c = box("turned", {0, 0, 0}, {4, 1});
  c->transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  EXPECT_TRUE(c->overlapPoint({0, 1.9f})) << "the long side now along y";
  EXPECT_FALSE(c->overlapPoint({1.9f, 0}));
  // glm::quat takes w first, so this is the identity; without it the extents below would be
  // swapped.
  c->transform().localRotation = glm::quat(1, 0, 0, 0);
  // The half extents become 4 and 1.5. The negative scale must count by its size, or the box would
  // turn inside out and hold nothing.
  c->transform().localScale = {2, -3, 1};  // 8 x 3, mirrored in y
  EXPECT_TRUE(c->overlapPoint({3.9f, 1.4f}));
  EXPECT_FALSE(c->overlapPoint({4.1f, 0}));
  // The offset is scaled with the box: 1 x 2 moves the centre to x = 2, so the box runs from -2 to
  // 6.
  c->offset = {1, 0};  // in its own units: 2 world units to the right
  EXPECT_TRUE(c->overlapPoint({5.9f, 0}));
  EXPECT_FALSE(c->overlapPoint({-2.1f, 0}));
  EXPECT_EQ(raycast({5.9f, 0}, {0, 0}).collider, c);
}

// All three boxes lie on the origin. The flat one needs its own rule: edges count as inside, so a
// box of zero width would otherwise still be hit at x = 0, both by the zero direction and by the
// ray crossing it.
TEST_F(Physics2DTest, HiddenDisabledAndFlatCollidersAreNotHit) {
  BoxCollider2D* hidden = box("hidden", {0, 0, 0}, {2, 2});
  hidden->object().setActive(false);
  BoxCollider2D* disabled = box("disabled", {0, 0, 0}, {2, 2});
  disabled->setEnabled(false);
  box("flat", {0, 0, 0}, {0, 2});
  EXPECT_EQ(raycast({0, 0}, {0, 0}).collider, nullptr);
  EXPECT_EQ(raycast({-5, 0}, {1, 0}).collider, nullptr);
}

}  // namespace
