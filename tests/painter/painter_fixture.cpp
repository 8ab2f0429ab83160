/*
 * Builds a painter scene from a JSON layout, feeds it touches one frame at a time and reads the
 * outcome back from the working texture, the screen or the mask file. A world point goes through
 * screenOf into a queued touch, and the frame that follows consumes it. SetUp changes process-wide
 * settings such as the screen size, the input and the application data folder, and TearDown puts
 * them back for the next test. open has to come before a touch on the picture or a mask reading,
 * since it makes the painter and records the picture's size and place used by maskAt.
 */
#include "painter_fixture.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "painter/register_types.h"
#include "platform/input/input.h"
#include "platform/physics/register_types.h"
#include "platform/render/png_codec.h"
#include "platform/render/register_types.h"
#include "platform/render/scene_drawing.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/layout.h"
#include "platform/runtime/object.h"
#include "platform/runtime/resources.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/screen.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/register_types.h"

namespace painter_test {

std::shared_ptr<pel::Sprite> solidSprite(int width, int height, const glm::vec4& colour) {
  auto texture = pel::ReadableTexture::create(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) texture->setPixel(x, y, colour);
  texture->apply();
  return pel::Sprite::create(texture);
}

namespace {
// A hard white disc of 40 pixels (0.4 units) on transparent.
std::shared_ptr<pel::Sprite> discBrush() {
  auto texture = pel::ReadableTexture::create(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // Measured from pixel centres: pixel (1, 20) is about 18.5 from the middle and white, while
      // pixel (0, 20) is 19.5 away and clear. The outermost pixels thus stay transparent, and the
      // radius is 0.19 units.
      const float d = std::hypot(x + 0.5f - 20.0f, y + 0.5f - 20.0f);
      texture->setPixel(x, y, d <= 19.0f ? glm::vec4(1) : glm::vec4(0));
    }
  texture->apply();
  return pel::Sprite::create(texture);
}

// PAINTER is a placeholder that open replaces with the type under test. The painter must stay the
// first component of its object, as it is fetched with components().front(). The button is nearly
// transparent but still a raycast target, while the percent text lets touches through.
const char* kLayout = R"({"objects": [
  {"name": "Main Camera", "mainCamera": true, "position": [0, 0, -1],
   "components": [{"type": "Camera", "fields": {"orthographicSize": 2.5, "nearClipPlane": 0.3,
                                                 "farClipPlane": 100, "backgroundColor": [0, 0, 0, 1]}}]},
  {"name": "Picture", "components": [{"type": "SpriteRenderer"}]},
  {"name": "Painter", "components": [{"type": "PAINTER",
     "fields": {"background": "/Picture", "UI_percent": "/Canvas/Percent", "maskName": "TestMask"}}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [
     {"name": "Button", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                            "sizeDelta": [100, 100], "anchoredPosition": [0, 0]}},
       {"type": "Image", "fields": {"raycastTarget": true, "color": [1, 1, 1, 0.01]}}]},
     {"name": "Percent", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                            "sizeDelta": [80, 30], "anchoredPosition": [0, 0]}},
       {"type": "Text", "fields": {"raycastTarget": false}}]}]}
]})";
}  // namespace

// The types have to be known before open builds a scene from their names in the layout. The test
// framework makes a new fixture for each test, so these calls repeat within one process.
PainterTest::PainterTest() {
  pel::registerRenderTypes();
  pel::registerUiTypes();
  pel::registerPhysicsTypes();
  pel::registerPainterTypes();
}

PainterTest::~PainterTest() = default;

void PainterTest::SetUp() {
  GlTest::SetUp();
  ASSERT_TRUE(pel::test::glContext().resize(kScreen, kScreen));
  pel::screen::setSize(kScreen, kScreen);
  // Read before the next line overwrites it, so that TearDown can restore it.
  previousAppData_ = pel::paths::applicationDataFolder();
  pel::paths::setApplicationDataFolder(appData_.path());
  pel::input().reset();
  pel::input().setTouchSupported(true);
  engine_ = std::make_unique<pel::Engine>();
  pel::attachInput(*engine_);
  pel::installSceneDrawing(*engine_);
  pel::installUiHitTest();
}

void PainterTest::TearDown() {
  // The engine goes first, while the resources and the GL context its scene draws with are still
  // there.
  engine_.reset();
  pel::Resources::clear();
  pel::input().reset();
  pel::paths::setApplicationDataFolder(previousAppData_);
  pel::screen::setSize(pel::test::kGlScreenSize, pel::test::kGlScreenSize);
  GlTest::TearDown();
}

// Picture, brush and cover are in place before openScene, because a painter may build its objects
// in the screen-open hook and size them by the picture. A failed ASSERT leaves this function
// alone; the calling test runs on.
void PainterTest::open(const std::string& type, int pictureWidth, int pictureHeight, glm::vec2 pictureAt) {
  std::string text = kLayout;
  text.replace(text.find("PAINTER"), 7, type);
  std::unique_ptr<pel::Scene> scene = pel::buildSceneFrom("painter", nlohmann::json::parse(text));
  ASSERT_TRUE(scene);
  scene->find("Picture")->transform().localPosition = {pictureAt, 0.0f};
  scene->find("Picture")->getComponent<pel::SpriteRenderer>()->setSprite(
      solidSprite(pictureWidth, pictureHeight, kPictureColour));
  auto* p = dynamic_cast<pel::MaskPainter*>(scene->find("Painter")->components().front().get());
  ASSERT_TRUE(p);
  p->BrushShape = discBrush();
  p->coverImage = solidSprite(pictureWidth, pictureHeight, kCoverColour);
  pictureSize_ = {pictureWidth / 100.0f, pictureHeight / 100.0f};
  pictureAt_ = pictureAt;
  engine_->openScene(std::move(scene));
}

void PainterTest::close() { engine_->openScene(std::make_unique<pel::Scene>("empty")); }

void PainterTest::frame(int count) {
  for (int i = 0; i < count; ++i) engine_->runFrame(1.0 / 60.0);
}

glm::vec2 PainterTest::screenOf(glm::vec2 world) {
  // 400 / 5 = 80, so world (0.5, 0.5) becomes screen (240, 240), counted from the bottom-left
  // corner.
  const float pixelsPerUnit = kScreen / kViewUnits;
  return world * pixelsPerUnit + glm::vec2(kScreen / 2.0f);
}

void PainterTest::touchScreen(pel::TouchPhase phase, glm::vec2 screen) {
  pel::InputFrame f;
  f.touches.push_back({0, phase, screen});
  pel::input().queue(f);
  frame();
}

void PainterTest::touch(pel::TouchPhase phase, glm::vec2 world) { touchScreen(phase, screenOf(world)); }

void PainterTest::press(glm::vec2 world, int held) {
  touch(pel::TouchPhase::Began, world);
  for (int i = 0; i < held; ++i) touch(pel::TouchPhase::Stationary, world);
  touch(pel::TouchPhase::Ended, world);
}

pel::MaskPainter& PainterTest::painter() const {
  return *dynamic_cast<pel::MaskPainter*>(engine_->scene()->find("Painter")->components().front().get());
}

float PainterTest::maskAt(glm::vec2 world) const {
  const pel::MaskPainter& p = painter();
  const float h = pictureSize_.y;  // the mask's square of side h, centred on the picture
  // Moves the point so that the square's lower left corner is zero, then divides by its size. For
  // a picture 3 units high at the origin, x = 0.5 gives 2 / 3 and texel 533 of 800. Points outside
  // the square give indices outside the texture.
  const glm::vec2 uv = (world - pictureAt_ + glm::vec2(p.rect.width / p.rect.height * h, h) * 0.5f) /
                       glm::vec2(p.rect.width / p.rect.height * h, h);
  return p.workTexture->getPixel(static_cast<int>(uv.x * p.rect.width), static_cast<int>(uv.y * p.rect.height)).a;
}

int PainterTest::boomChildren() const {
  pel::Object* boom = engine_->scene()->find("Boom");
  // -1 tells a Boom that does not exist yet from one without children.
  return boom ? static_cast<int>(boom->children().size()) : -1;
}

// Reads what the last frame drew and runs none itself, so a test must run a frame after a change.
// A pixel of neither colour fails the test, which makes false mean the cover.
bool PainterTest::showsPicture(glm::vec2 world) {
  const glm::vec2 s = screenOf(world);
  const glm::u8vec4 p = pixel(nullptr, static_cast<int>(s.x), static_cast<int>(s.y));
  const glm::u8vec4 picture = glm::u8vec4(glm::round(kPictureColour * 255.0f));
  const glm::u8vec4 coverPixel = glm::u8vec4(glm::round(kCoverColour * 255.0f));
  EXPECT_TRUE(p == picture || p == coverPixel) << "neither picture nor cover at " << world.x << ", " << world.y;
  return p == picture;
}

std::vector<std::uint8_t> PainterTest::maskFile(int& width, int& height) const {
  std::vector<std::uint8_t> bytes, rgba;
  width = height = 0;
  if (!pel::files::readBytes(painter().maskFilePath(), bytes)) return {};
  pel::LogCapture quiet;
  if (!pel::png::decodeRgba8(bytes, rgba, width, height)) return {};
  return rgba;
}

}  // namespace painter_test
