// Scene drawing through the frame loop: cameras draw renderers in sorting
// order, offscreen cameras first, post-render handlers see the camera's
// target, and the main camera is the one the screen marks.
#include <gtest/gtest.h>

#include "draw_helpers.h"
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

// One flat colour as a sprite of 1 x 1 world units (1 pixel per unit).
std::shared_ptr<pel::Sprite> colourSprite(const glm::vec4& colour) {
  auto texture = pel::ReadableTexture::create(1, 1);
  texture->setPixel(0, 0, colour);
  texture->apply();
  return pel::Sprite::create(texture, {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f);
}

// Remembers the pixel at (0, 0) of whatever is active when its camera has drawn.
class CornerReader : public pel::Component, public pel::PostRenderHandler {
 public:
  void onPostRender(Camera&) override {
    auto copy = pel::ReadableTexture::create(1, 1);
    if (copy->readPixels(0, 0, 1, 1, 0, 0)) seen.push_back(copy->getPixel(0, 0));
  }
  std::vector<glm::vec4> seen;
};

class SceneDrawingTest : public pel::test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    scene_ = std::make_unique<pel::Scene>("drawing");
  }
  Object* add(const std::string& name, const glm::vec3& position) {
    Object* o = scene_->addRoot(std::make_unique<Object>(name));
    o->transform().localPosition = position;
    return o;
  }
  // An orthographic camera whose view is 4 x 4 units over a 4 x 4 target:
  // one unit per pixel, world (0, 0) at the corner of pixels (1, 1) and (2, 2).
  Camera* offscreenCamera(const std::string& name) {
    Camera* c = add(name, {0, 0, -10})->addComponent<Camera>();
    c->orthographicSize = 2;
    c->targetTexture = pel::RenderTarget::create(4, 4);
    return c;
  }
  pel::SpriteRenderer* sprite(const std::string& name, const glm::vec3& at, const glm::vec4& colour, int order) {
    auto* r = add(name, at)->addComponent<pel::SpriteRenderer>();
    r->setSprite(colourSprite(colour));
    r->sortingOrder = order;
    return r;
  }

  std::unique_ptr<pel::Scene> scene_;
  pel::Engine engine_;
};

TEST_F(SceneDrawingTest, RenderersDrawBySortingOrderOverTheClearColour) {
  Camera* camera = offscreenCamera("cam");
  camera->backgroundColor = {0, 0, 1, 1};
  sprite("front", {0.5f, 0.5f, 0}, {1, 0, 0, 1}, 2);  // listed first, drawn last
  sprite("back", {0.5f, 0.5f, 0}, {0, 1, 0, 1}, 1);
  sprite("alone", {-1.5f, -1.5f, 0}, {1, 1, 1, 1}, 0);
  camera->render();
  EXPECT_EQ(pixel(camera->targetTexture, 2, 2), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(pixel(camera->targetTexture, 0, 0), glm::u8vec4(255, 255, 255, 255));
  EXPECT_EQ(pixel(camera->targetTexture, 3, 0), glm::u8vec4(0, 0, 255, 255));
  // Where it draws agrees with the camera's own mapping.
  const glm::vec3 screen = camera->worldToScreenPoint({0.5f, 0.5f, 0});
  EXPECT_EQ(glm::ivec2(screen), glm::ivec2(2, 2));
}

TEST_F(SceneDrawingTest, HiddenObjectsAndDisabledRenderersAreNotDrawn) {
  Camera* camera = offscreenCamera("cam");
  sprite("hidden", {0.5f, 0.5f, 0}, {1, 0, 0, 1}, 0)->object().setActive(false);
  sprite("disabled", {-0.5f, 0.5f, 0}, {1, 0, 0, 1}, 0)->setEnabled(false);
  camera->render();
  for (const glm::u8vec4& p : readPixels(camera->targetTexture)) EXPECT_EQ(p, glm::u8vec4(0));
}

TEST_F(SceneDrawingTest, MaterialsOwnMainTextureWinsOverTheSprites) {
  Camera* camera = offscreenCamera("cam");
  auto* r = sprite("s", {0.5f, 0.5f, 0}, {1, 0, 0, 1}, 0);
  auto material = pel::Material::create(pel::Shader::fromSource("tex", R"(
uniform sampler2D _MainTex;
#pragma vertex
out vec2 uv;
void main() { uv = pel_TexCoord; gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0); }
#pragma fragment
in vec2 uv;
void main() { pel_FragColor = texture(_MainTex, uv); }
)"));
  r->setMaterial(material);
  camera->render();
  EXPECT_EQ(pixel(camera->targetTexture, 2, 2), glm::u8vec4(255, 0, 0, 255)) << "no texture of its own: the sprite's";
  material->setMainTexture(colourSprite({0, 1, 0, 1})->texture());
  camera->render();
  EXPECT_EQ(pixel(camera->targetTexture, 2, 2), glm::u8vec4(0, 255, 0, 255));
}

TEST_F(SceneDrawingTest, FrameLoopDrawsOffscreenCamerasFirstAndRunsPostRenderHandlers) {
  // The screen camera shows the offscreen camera's target on a sprite, so a
  // wrong order shows last frame's (here: nothing) instead.
  Camera* offscreen = offscreenCamera("offscreen");
  offscreen->depth = 5;
  offscreen->backgroundColor = {1, 1, 0, 1};
  auto* reader = offscreen->object().addComponent<CornerReader>();

  Object* screenCam = add("screen camera", {100, 100, -10});
  Camera* onScreen = screenCam->addComponent<Camera>();
  onScreen->orthographicSize = 0.5f;  // the 1-unit sprite fills the 128 x 128 screen
  auto* shown = add("shown", {100, 100, 0})->addComponent<pel::SpriteRenderer>();
  shown->setSprite(pel::Sprite::create(offscreen->targetTexture, {0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f));
  auto* screenReader = screenCam->addComponent<CornerReader>();

  engine_.openScene(std::move(scene_));
  const int pass = pel::installSceneDrawing(engine_);
  engine_.runFrame(0.016);
  EXPECT_EQ(pixel(nullptr, 64, 64), glm::u8vec4(255, 255, 0, 255));
  ASSERT_EQ(reader->seen.size(), 1u);
  EXPECT_EQ(reader->seen[0], glm::vec4(1, 1, 0, 1)) << "the offscreen target is active in its handler";
  ASSERT_EQ(screenReader->seen.size(), 1u);
  EXPECT_EQ(screenReader->seen[0], glm::vec4(1, 1, 0, 1)) << "the screen is active in the screen camera's";
  EXPECT_EQ(pel::RenderTarget::active(), nullptr) << "the active target comes back";

  engine_.removeRenderPass(pass);
  engine_.runFrame(0.016);
  EXPECT_EQ(reader->seen.size(), 1u);
}

TEST_F(SceneDrawingTest, MainCameraIsTheOneOnTheMarkedObject) {
  Camera* first = offscreenCamera("first");
  Camera* marked = offscreenCamera("marked");
  engine_.openScene(std::move(scene_));
  EXPECT_EQ(Camera::main(), nullptr) << "no object marked";
  engine_.scene()->setMainCameraObject(&marked->object());
  EXPECT_EQ(Camera::main(), marked);
  EXPECT_NE(Camera::main(), first);
}

}  // namespace
