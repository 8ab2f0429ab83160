// Cameras: screen-to-world mapping, rays through screen points against
// planes, and renderer bounds, with the numbers worked out by hand.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/camera.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/readable_texture.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"
#include "support/gl_fixture.h"

namespace {
using pel::Camera;

// Compares each component with a tolerance, as the mappings go through float matrices and
// trigonometry; the label tells which case failed.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class CameraTest : public pel::test::GlTest {
 protected:
  // A camera with a 200 x 100 target (aspect 2) at `position`.
  Camera& makeCamera(const glm::vec3& position) {
    // The camera is added to the fixture's single object, so a test calls this once and turns the
    // camera through object_.
    object_.transform().localPosition = position;
    Camera* camera = object_.addComponent<Camera>();
    // Screen points in these tests are pixels of this target, with (0, 0) at the bottom left and
    // (100, 50) in the centre.
    camera->targetTexture = pel::RenderTarget::create(200, 100);
    return *camera;
  }
  pel::Object object_{"camera"};
};

// orthographicSize is half the height, so 100 pixels cover 10 units and one pixel is 0.1 unit.
// Pixel (150, 75) is 50 right and 25 up from the centre, hence 5 and 2.5 units from (1, 2). The
// screen z is the distance ahead of the camera: 3 turns -10 into -7. Each case is also mapped
// back.
TEST_F(CameraTest, OrthographicScreenToWorld) {
  Camera& camera = makeCamera({1, 2, -10});
  camera.orthographicSize = 5;  // 10 units high, 20 wide
  const struct {
    glm::vec3 screen, world;
    const char* name;
  } cases[] = {
      {{100, 50, 0}, {1, 2, -10}, "centre"},
      {{0, 0, 0}, {-9, -3, -10}, "bottom-left corner"},
      {{200, 100, 3}, {11, 7, -7}, "top-right, 3 units ahead"},
      {{150, 75, 0}, {6, 4.5f, -10}, "three quarters"},
  };
  for (const auto& c : cases) {
    expectNear(camera.screenToWorldPoint(c.screen), c.world, c.name);
    expectNear(camera.worldToScreenPoint(c.world), c.screen, c.name);
  }
}

// An unturned camera looks along +z with its right along +x. Half a turn about y flips both, so 50
// pixels right of the centre, or 5 units, lands at x = -5.
TEST_F(CameraTest, OrthographicMappingFollowsTheCamerasRotation) {
  Camera& camera = makeCamera({0, 0, 10});
  camera.orthographicSize = 5;
  object_.transform().localRotation = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));  // looks along -z
  expectNear(camera.screenToWorldPoint({150, 50, 0}), {-5, 0, 10}, "screen right is world -x");
  expectNear(camera.screenPointToRay({150, 50, 0}).direction, {0, 0, -1}, "along the view");
}

// The plane is 10 units ahead, where the view reaches 10 units up and 20 sideways. Pixel x 150 is
// halfway to the right edge, giving 10; pixel y 25 is halfway down, giving -5.
TEST_F(CameraTest, PerspectiveRayMeetsThePlaneWhereExpected) {
  Camera& camera = makeCamera({0, 0, -10});
  camera.orthographic = false;
  camera.fieldOfView = 90;  // tan(45°) = 1: the screen edge is one unit out per unit ahead
  camera.nearClipPlane = 0.5f;
  const pel::Plane surface(glm::vec3(0, 0, 1), glm::vec3(0, 0, 0));
  const struct {
    glm::vec3 screen, hit;
  } cases[] = {
      {{100, 50, 0}, {0, 0, 0}},
      {{200, 50, 0}, {20, 0, 0}},   // aspect 2: the right edge is two units out per unit ahead
      {{150, 25, 0}, {10, -5, 0}},
  };
  for (const auto& c : cases) {
    const pel::Ray ray = camera.screenPointToRay(c.screen);
    EXPECT_NEAR(ray.origin.z, -9.5f, 1e-4f);  // starts on the near plane
    float enter = 0;
    ASSERT_TRUE(surface.raycast(ray, enter));
    expectNear(ray.pointAt(enter), c.hit, "hit");
  }
}

// Both misses return false, and enter tells them apart: negative for a plane behind the origin,
// here 10 units back, and 0 for one parallel to the ray. It starts at 1 so that a value left
// unwritten would show.
TEST_F(CameraTest, PlaneBehindOrAlongTheRayIsNotMet) {
  const pel::Ray ray{{0, 0, -10}, {0, 0, 1}};
  float enter = 1;
  EXPECT_FALSE(pel::Plane(glm::vec3(0, 0, 1), glm::vec3(0, 0, -20)).raycast(ray, enter));
  EXPECT_LT(enter, 0);
  EXPECT_FALSE(pel::Plane(glm::vec3(1, 0, 0), glm::vec3(0, 0, 0)).raycast(ray, enter));
  EXPECT_EQ(enter, 0);
}

TEST_F(CameraTest, RendererBoundsAreLocalAndWorldBoxes) {
  auto texture = pel::ReadableTexture::create(200, 100);
  pel::Object spriteObject("sprite");
  auto* sprite = spriteObject.addComponent<pel::SpriteRenderer>();
  // 200 x 100 pixels make 2 x 1 units, so 100 pixels go to a unit by default. With the pivot in
  // the corner the local box starts at the origin and its centre is (1, 0.5).
  sprite->setSprite(pel::Sprite::create(texture, {0, 0, 200, 100}, {0, 0}));  // pivot bottom-left, 2 x 1 units
  spriteObject.transform().localPosition = {10, 0, 0};
  spriteObject.transform().localScale = {3, 1, 1};
  // The quarter turn maps (x, y) to (-y, x), so the scaled 6 x 1 box covers x -1 to 0 and y 0 to 6
  // before the position adds 10 to x.
  spriteObject.transform().localRotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1));
  expectNear(sprite->localBounds().center, {1, 0.5f, 0}, "local centre");
  expectNear(sprite->localBounds().size, {2, 1, 0}, "local size");
  // Scaled to 6 x 1, then turned a quarter: x from 9 to 10, y from 0 to 6.
  expectNear(sprite->bounds().min(), {9, 0, 0}, "world min");
  expectNear(sprite->bounds().max(), {10, 6, 0}, "world max");

  pel::Object meshObject("mesh");
  // The local size stays the quad's 4 x 2 whatever the scale; only the world bounds are halved by
  // it.
  meshObject.addComponent<pel::MeshHolder>()->setQuad({4, 2});
  auto* mesh = meshObject.addComponent<pel::MeshRenderer>();
  meshObject.transform().localScale = {0.5f, 0.5f, 1};
  expectNear(mesh->localBounds().size, {4, 2, 0}, "mesh local size");
  expectNear(mesh->bounds().size, {2, 1, 0}, "mesh world size");
}

}  // namespace
