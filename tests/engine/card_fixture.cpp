/*
 * Builds a small scene from JSON, opens it in the engine and steps it frame by frame with queued
 * input, so that tests can read the scratch mask back as numbers. SetUp registers the component
 * types the scene refers to, so it must run before open. In turn, open finds the card, progress
 * and manager objects, and the mask readers need that card pointer.
 */
#include "card_fixture.h"

#include "engine/register_types.h"
#include "platform/render/register_types.h"
#include "platform/runtime/layout.h"
#include "platform/ui/register_types.h"

namespace engine_test {
using nlohmann::json;

std::shared_ptr<pel::ReadableTexture> paintedTexture(int width, int height,
                                                     const std::function<glm::u8vec4(int, int)>& pixel) {
  auto texture = pel::ReadableTexture::create(width, height);
  std::vector<std::uint8_t> bytes(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const glm::u8vec4 c = pixel(x, y);
      const size_t at = (static_cast<size_t>(y) * width + x) * 4;
      bytes[at] = c.r, bytes[at + 1] = c.g, bytes[at + 2] = c.b, bytes[at + 3] = c.a;
    }
  texture->setRgba8(bytes);
  texture->apply();
  return texture;
}

std::shared_ptr<pel::ReadableTexture> solidTexture(int width, int height, glm::u8vec4 color) {
  return paintedTexture(width, height, [color](int, int) { return color; });
}

void CardTest::SetUp() {
  GlTest::SetUp();
  pel::registerRenderTypes();
  pel::registerUiTypes();
  pel::registerEngineTypes();
  // The input object is reached through a global function and outlives the fixture, so it is reset
  // here and in TearDown to keep one test's input out of the next.
  pel::input().reset();
  pel::input().setTouchSupported(false);
  pel::attachInput(engine_);
}

void CardTest::TearDown() {
  pel::input().reset();
  GlTest::TearDown();
}

void CardTest::open(Screen s, bool settle) {
  if (!s.cover) s.cover = pel::Sprite::create(solidTexture(128, 128, {255, 255, 255, 255}));
  if (!s.brush) s.brush = solidTexture(8, 8, {255, 255, 255, 255});
  const glm::vec3 p = s.cameraPosition;
  json managerFields = {{"Card", "."},
                        {"Progress", "."},
                        {"RenderType", static_cast<int>(s.renderType)},
                        {"MeshCard", "/MeshCard"},
                        {"SpriteCard", "/SpriteCard"},
                        {"MaskShader", "shaders/scratch_surface"},
                        {"BrushShader", "shaders/scratch_brush"},
                        {"MaskProgressShader", "shaders/scratch_progress"},
                        {"MaskProgressCutOffShader", "shaders/scratch_progress_cutoff"}};
  // Equal keys are overwritten, so a test can replace the defaults above as well as add fields.
  managerFields.update(s.manager);
  // Size in world units: 128 pixels at 100 per unit make 1.28, twice the orthographic size of
  // 0.64, so the default quad fills the height of the view.
  const glm::vec2 coverUnits{s.cover->rect().width / s.cover->pixelsPerUnit(),
                             s.cover->rect().height / s.cover->pixelsPerUnit()};
  json objects = json::array({
      {{"name", "Camera"},
       {"mainCamera", true},
       {"position", {p.x, p.y, p.z}},
       {"components", {{{"type", "Camera"}, {"fields", s.camera}}}}},
      {{"name", "Card"},
       {"components",
        {{{"type", "ScratchCard"}, {"fields", s.card}},
         {{"type", "EraseProgress"}, {"fields", {{"Card", "."}}}},
         {{"type", "ScratchCardManager"}, {"fields", managerFields}}}}},
      {{"name", "SpriteCard"}, {"components", {{{"type", "SpriteRenderer"}}}}},
      {{"name", "MeshCard"},
       {"components",
        {{{"type", "MeshHolder"}, {"fields", {{"quadSize", {coverUnits.x, coverUnits.y}}}}},
         {{"type", "MeshRenderer"}}}}},
  });
  for (const json& extra : s.extraObjects) objects.push_back(extra);
  std::unique_ptr<pel::Scene> scene = pel::buildSceneFrom("scratch_test", {{"objects", objects}});
  ASSERT_TRUE(scene);
  // These are raw pointers into the scene. They survive the move below, which transfers ownership
  // but not the objects, and hold only as long as the scene lives.
  manager_ = scene->findFirst<ScratchCardManager>(true);
  card_ = scene->findFirst<ScratchCard>(true);
  progress_ = scene->findFirst<EraseProgress>(true);
  ASSERT_TRUE(manager_ && card_ && progress_);
  // The pictures are live objects that JSON cannot carry, so they are assigned directly, before
  // the scene opens. The test's own hook comes after them and can still replace them.
  manager_->ScratchSurfaceSprite = s.cover;
  manager_->EraseTexture = s.brush;
  if (s.beforeOpen) s.beforeOpen(*scene);
  engine_.openScene(std::move(scene));
  if (!settle) return;
  frame();
  frame();
}

void CardTest::frame(const pel::InputFrame& input) {
  // Queued first, so that the input is waiting when the frame runs. The fixed step of 1/60 s keeps
  // results independent of the machine's speed.
  pel::input().queue(input);
  engine_.runFrame(1.0 / 60.0);
}

pel::InputFrame CardTest::mouse(glm::vec2 position, bool held) {
  pel::InputFrame f;
  f.mousePosition = position;
  f.mouseHeld[0] = held;
  return f;
}

pel::InputFrame CardTest::touches(std::vector<pel::Touch> list) {
  pel::InputFrame f;
  f.touches = std::move(list);
  return f;
}

std::vector<int> CardTest::maskValues() {
  std::vector<int> red;
  for (const glm::u8vec4& p : readPixels(card_->RenderTarget)) red.push_back(p.r);
  return red;
}

int CardTest::maskAt(int x, int y) { return pixel(card_->RenderTarget, x, y).r; }

}  // namespace engine_test
