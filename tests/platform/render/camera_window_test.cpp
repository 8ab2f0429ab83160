// What a camera's window holds: near and far planes that may be negative,
// with the planes themselves inside; culling of what lies outside; and the
// frame loop's order, in which end-of-frame tasks see this frame's output.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/camera.h"
#include "platform/render/readable_texture.h"
#include "platform/render/scene_drawing.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/transform.h"
#include "support/gl_fixture.h"

namespace {
using pel::Camera;
using pel::Object;

std::shared_ptr<pel::Sprite> whiteSprite() {
  auto texture = pel::ReadableTexture::create(1, 1);
  texture->setPixel(0, 0, glm::vec4(1));
  texture->apply();
  return pel::Sprite::create(texture, {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f);
}

class CameraWindowTest : public pel::test::GlTest {
 protected:
  // An orthographic camera at the origin over a 4 x 4 target, 4 units wide.
  Camera* camera(float nearPlane, float farPlane) {
    Camera* c = add("camera", {0, 0, 0})->addComponent<Camera>();
    c->orthographicSize = 2;
    c->nearClipPlane = nearPlane;
    c->farClipPlane = farPlane;
    c->targetTexture = pel::RenderTarget::create(4, 4);
    return c;
  }
  Object* add(const std::string& name, const glm::vec3& at) {
    Object* o = scene_->addRoot(std::make_unique<Object>(name));
    o->transform().localPosition = at;
    return o;
  }
  pel::SpriteRenderer* sprite(const glm::vec3& at) {
    auto* r = add("sprite", at)->addComponent<pel::SpriteRenderer>();
    r->setSprite(whiteSprite());
    return r;
  }

  std::unique_ptr<pel::Scene> scene_ = std::make_unique<pel::Scene>("window");
};

TEST_F(CameraWindowTest, ANegativeDepthWindowHoldsBothOfItsPlanes) {
  // The mask camera's window: from -2 to -1 along its view, behind its own position.
  Camera* c = camera(-2, -1);
  pel::SpriteRenderer* r = sprite({0.5f, 0.5f, 0});
  const struct {
    float z;
    bool drawn;
  } cases[] = {{-2.0f, true}, {-1.0f, true}, {-1.5f, true}, {-2.01f, false}, {-0.99f, false}, {0.0f, false}, {-3, false}};
  for (const auto& k : cases) {
    r->transform().localPosition.z = k.z;
    c->render();
    EXPECT_EQ(pixel(c->targetTexture, 2, 2), k.drawn ? glm::u8vec4(255) : glm::u8vec4(0)) << "z " << k.z;
    EXPECT_EQ(c->visibleRenderers().size(), k.drawn ? 1u : 0u) << "z " << k.z;
  }
}

TEST_F(CameraWindowTest, TheWindowFollowsTheCamerasPlaceAndTurn) {
  Camera* c = camera(-2, -1);
  pel::SpriteRenderer* r = sprite({0.5f, 0.5f, 3.0f});
  c->transform().localPosition.z = 5.0f;  // the window is now z 3 .. 4
  c->render();
  EXPECT_EQ(pixel(c->targetTexture, 2, 2), glm::u8vec4(255));
  // Turned to look along -z, the window lies at z 6 .. 7 (and x is mirrored).
  c->transform().localRotation = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
  EXPECT_TRUE(c->visibleRenderers().empty());
  r->transform().localPosition = {-0.5f, 0.5f, 6.0f};
  c->render();
  EXPECT_EQ(pixel(c->targetTexture, 2, 2), glm::u8vec4(255));
}

TEST_F(CameraWindowTest, WhatLiesOutsideTheSidesIsCulled) {
  Camera* c = camera(0.3f, 100);
  c->transform().localPosition.z = -10;
  const struct {
    glm::vec3 at;
    bool seen;
  } cases[] = {
      {{0, 0, 0}, true},
      {{2.4f, 0, 0}, true},      // half a unit wide: still touches the view's edge at x = 2
      {{2.5f, 0, 0}, true},      // touching exactly
      {{2.6f, 0, 0}, false},
      {{0, -2.6f, 0}, false},
      {{-2.6f, 2.6f, 0}, false},
      {{0, 0, -9.8f}, false},    // before the near plane
      {{0, 0, 95}, false},       // beyond the far plane (z 90)
  };
  for (const auto& k : cases) {
    Object* o = add("probe", k.at);
    o->addComponent<pel::SpriteRenderer>()->setSprite(whiteSprite());
    EXPECT_EQ(c->sees(o->getComponent<pel::SpriteRenderer>()->bounds()), k.seen)
        << k.at.x << ", " << k.at.y << ", " << k.at.z;
    o->setActive(false);
  }
}

TEST_F(CameraWindowTest, PerspectiveCullsBehindTheEyeAndBesideTheView) {
  Camera* c = camera(0.5f, 50);
  c->transform().localPosition.z = -10;
  c->orthographic = false;
  c->fieldOfView = 90;  // at 10 units ahead the view is 20 units high
  EXPECT_TRUE(c->sees({{0, 0, 0}, {1, 1, 0}}));
  EXPECT_TRUE(c->sees({{10.4f, 0, 0}, {1, 1, 0}}));
  EXPECT_FALSE(c->sees({{11, 0, 0}, {1, 1, 0}}));
  EXPECT_FALSE(c->sees({{0, 0, -20}, {1, 1, 0}})) << "behind the eye";
  EXPECT_TRUE(c->sees({{0, 0, -10}, {1, 1, 30}})) << "reaching from behind into the view";
}

// Turns its sprite from white to red in the frame tick of frame 1, and reads
// the camera's target in an end-of-frame task started in that same tick.
class RecolourAndRead : public pel::Component {
 public:
  pel::SpriteRenderer* sprite = nullptr;
  std::shared_ptr<pel::RenderTarget> target;
  std::vector<glm::vec4> seen;
  void onFrame() override {
    if (pel::Engine::current().frameCount() != 1) return;
    sprite->color = {1, 0, 0, 1};
    startTask(read());
  }
  pel::Task read() {
    co_await pel::EndOfFrame{};
    pel::RenderTarget::setActive(target);
    auto copy = pel::ReadableTexture::create(1, 1, pel::TextureFormat::RGBAHalf);
    if (copy->readPixels(2, 2, 1, 1, 0, 0)) seen.push_back(copy->getPixel(0, 0));
    pel::RenderTarget::setActive(nullptr);
  }
};

TEST_F(CameraWindowTest, EndOfFrameTasksSeeTheCameraOutputOfTheirOwnFrame) {
  Camera* c = camera(0.3f, 100);
  c->transform().localPosition.z = -10;
  pel::SpriteRenderer* r = sprite({0.5f, 0.5f, 0});
  auto* probe = add("probe", {}) ->addComponent<RecolourAndRead>();
  probe->sprite = r;
  probe->target = c->targetTexture;
  pel::Engine engine;
  engine.openScene(std::move(scene_));
  const int pass = pel::installSceneDrawing(engine);
  for (int frame = 0; frame < 3; ++frame) engine.runFrame(1.0 / 60);
  ASSERT_EQ(probe->seen.size(), 1u);
  EXPECT_EQ(probe->seen[0], glm::vec4(1, 0, 0, 1)) << "the colour set in this frame's tick";
  engine.removeRenderPass(pass);
}

}  // namespace
