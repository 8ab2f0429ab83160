// The card's set-up: which camera and materials the card ends up with, the
// presentation of each render type and its error lines, and what the screen
// sees of the result.
#include "engine/scratch_card_manager.h"

#include <gtest/gtest.h>

#include "card_fixture.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_drawing.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"
#include "platform/ui/image.h"

namespace engine_test {
namespace {
using nlohmann::json;

// In a nlohmann initializer list, a list made up only of string-keyed pairs becomes an object and
// any other list an array. The extra brace pair around the component therefore makes "components"
// an array holding one object; without it the result would be a single object.
json cameraObject(const char* name) {
  return {{"name", name}, {"components", {{{"type", "Camera"}}}}};
}

enum class CameraSource { Card, Manager, Screen };
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failing case would be reported as raw bytes.
void PrintTo(CameraSource c, std::ostream* os) { *os << static_cast<int>(c); }

class ScratchManagerCamera : public CardTest, public ::testing::WithParamInterface<CameraSource> {};

// Each case also leaves the lower-ranking sources in place, so it proves precedence and not merely
// that a lone camera is found. With Card, both the card and the manager name a camera; with
// Manager, only the manager does; with Screen, neither does.
TEST_P(ScratchManagerCamera, TheCardKeepsItsCameraElseGetsTheManagersElseTheMainOne) {
  Screen s;
  s.extraObjects = {cameraObject("CardCamera"), cameraObject("ManagerCamera")};
  if (GetParam() == CameraSource::Card) s.card = {{"MainCamera", "/CardCamera"}};
  // Written as "not Screen" so that the Card case sets the manager's camera too. Setting it for
  // Manager alone would no longer show that the card's own camera wins.
  if (GetParam() != CameraSource::Screen) s.manager = {{"MainCamera", "/ManagerCamera"}};
  open(s);
  const char* expected = GetParam() == CameraSource::Card      ? "CardCamera"
                         : GetParam() == CameraSource::Manager ? "ManagerCamera"
                                                               : "Camera";
  // An ASSERT, because the next line dereferences the camera; a null one ends the test here
  // instead of crashing the run.
  ASSERT_TRUE(card_->MainCamera);
  EXPECT_EQ(card_->MainCamera->object().name(), expected);
}

INSTANTIATE_TEST_SUITE_P(Sources, ScratchManagerCamera,
                         ::testing::Values(CameraSource::Card, CameraSource::Manager, CameraSource::Screen));

class ScratchManagerTest : public CardTest {};

TEST_F(ScratchManagerTest, ACardsOwnMaterialsAreKept) {
  Screen s;
  s.manager = {{"EraseTextureScale", {0.5, 2.0}}, {"Mode", 1}};
  std::shared_ptr<pel::Material> surface, brush, progress;
  // The hook fills in the card's materials before the screen opens, so that set-up finds them
  // already present. The locals are captured by reference and assigned in the same statements,
  // which leaves them pointing at the very objects whose identity is checked afterwards.
  s.beforeOpen = [&](pel::Scene& scene) {
    auto* m = scene.findFirst<ScratchCardManager>(true);
    auto* c = scene.findFirst<ScratchCard>(true);
    c->ScratchSurface = surface = pel::Material::create(m->MaskShader);
    c->Eraser = brush = pel::Material::create(m->BrushShader);
    // The brush needs a picture of its own: stamping with a brush material that has none draws
    // nothing and logs an error.
    brush->setMainTexture(solidTexture(4, 4, glm::u8vec4(255)));
    c->Progress = progress = pel::Material::create(m->MaskProgressShader);
  };
  open(s);
  EXPECT_EQ(card_->ScratchSurface, surface);
  EXPECT_EQ(card_->Eraser, brush);
  EXPECT_EQ(card_->Progress, progress);
  // The manager records a brush here only when it makes one, so null shows that the card's brush
  // was not replaced and no spare was created. The next test covers the opposite case, where the
  // card's Eraser is this material.
  EXPECT_EQ(manager_->eraserMaterial, nullptr);
  EXPECT_EQ(card_->BrushScale, glm::vec2(0.5f, 2.0f));
  EXPECT_EQ(card_->Mode(), ScratchMode::Restore);
  EXPECT_EQ(brush->getFloat(ScratchCard::BlendOpShaderParam), 2.0f) << "the mode reaches the card's own brush";
  EXPECT_EQ(card_->Surface, &engine_.scene()->find("SpriteCard")->transform());
  EXPECT_EQ(engine_.scene()->find("SpriteCard")->getComponent<pel::SpriteRenderer>()->material(), surface)
      << "the surface shows the card's own material";
  // The surface material must sample the same mask the card draws into. This binding has to be
  // made on a material the card brought along too, or scratching would change the mask without
  // changing the picture.
  EXPECT_EQ(surface->texture(ScratchCardRenderer::MaskTexProperty), card_->RenderTarget);
}

// The comparisons are by pointer: the materials must share the manager's shader and texture
// objects, not hold equal copies. The brush is also reachable as eraserMaterial, and without a
// mode given it carries the Erase value, 0.
TEST_F(ScratchManagerTest, MaterialsItMakesUseTheScreensShadersAndPictures) {
  open();
  EXPECT_EQ(card_->ScratchSurface->shader(), manager_->MaskShader);
  EXPECT_EQ(card_->ScratchSurface->mainTexture(), manager_->ScratchSurfaceSprite->texture());
  EXPECT_EQ(card_->Eraser, manager_->eraserMaterial);
  EXPECT_EQ(card_->Eraser->shader(), manager_->BrushShader);
  EXPECT_EQ(card_->Eraser->mainTexture(), manager_->EraseTexture);
  EXPECT_EQ(card_->Eraser->getFloat(ScratchCard::BlendOpShaderParam), 0.0f);
  EXPECT_EQ(card_->Progress->shader(), manager_->MaskProgressShader);
}

TEST_F(ScratchManagerTest, InRestoreModeTheBrushItMakesPaintsTheCoverBack) {
  Screen s;
  s.manager = {{"Mode", 1}};
  open(s);
  EXPECT_EQ(card_->Mode(), ScratchMode::Restore);
  EXPECT_EQ(card_->Eraser->getFloat(ScratchCard::BlendOpShaderParam), 2.0f);
  // Restoring subtracts from the mask and the result is clamped at 0, so on an empty mask the
  // stamp would leave no trace. Filling first gives it something to remove: 255 becomes 0 under
  // the brush, while (10, 10), outside the 8-pixel brush, stays at 255.
  card_->FillInstantly();
  frame(mouse({64, 64}, true));
  frame(mouse({64, 64}, false));
  EXPECT_EQ(maskAt(64, 64), 0) << "the stamp painted the cover back";
  EXPECT_EQ(maskAt(10, 10), 255);
}

// This progress shader also samples the cover, so its material needs a second texture besides the
// mask. The property is checked for existence before its value, which tells a wrong shader apart
// from a texture that was not assigned.
TEST_F(ScratchManagerTest, ACoverWithAlphaGetsTheCutOffProgressShader) {
  Screen s;
  s.manager = {{"ScratchSurfaceSpriteHasAlpha", true}};
  open(s);
  EXPECT_EQ(card_->Progress->shader(), manager_->MaskProgressCutOffShader);
  EXPECT_TRUE(card_->Progress->hasProperty(ScratchCard::SourceTexProperty));
  EXPECT_EQ(card_->Progress->texture(ScratchCard::SourceTexProperty), manager_->ScratchSurfaceSprite->texture());
}

TEST_F(ScratchManagerTest, WithoutACardItSaysSoAndSetsNothingUp) {
  // The capture has to exist before the screen opens, since the error is logged during set-up.
  pel::LogCapture log;
  Screen s;
  s.manager = {{"Card", nullptr}};
  open(s);
  EXPECT_EQ(log.errorCount("ScratchCard is null!"), 1);
  EXPECT_EQ(card_->Eraser, nullptr);
  EXPECT_EQ(card_->Surface, nullptr);
  // Presenting a sprite surface would hide MeshCard. That it is still active shows the manager
  // stopped before it switched the surfaces, not just before it made the materials.
  EXPECT_TRUE(engine_.scene()->find("MeshCard")->activeSelf());
}

struct MissingCase {
  const char* name;
  ScratchCardRenderType type;
  const char* line;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class ScratchManagerMissingPart : public CardTest, public ::testing::WithParamInterface<MissingCase> {};

// The manager's field for the tested render type is pointed at an object that has a rectangle but
// not the wanted component. Set-up must go on regardless: the object becomes the card's surface,
// the other surfaces are hidden and the materials are made.
TEST_P(ScratchManagerMissingPart, IsOneErrorLineAndTheRestIsSetUp) {
  const MissingCase& c = GetParam();
  pel::LogCapture log;
  Screen s;
  s.renderType = c.type;
  // The stand-in has a rectangle, so the card itself still finds a size.
  json bare = {{"name", "Bare"}, {"components", {{{"type", "RectTransform"}}}}};
  s.extraObjects.push_back(json{{"name", "Canvas"},
                                {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
                                {"children", json::array({bare})}});
  const char* field = c.type == ScratchCardRenderType::MeshSurface     ? "MeshCard"
                      : c.type == ScratchCardRenderType::SpriteSurface ? "SpriteCard"
                                                                       : "ImageCard";
  s.manager = {{field, "/Canvas/Bare"}};
  open(s);
  // The total and the count for the expected text are both 1, so the missing component causes no
  // follow-up errors elsewhere in the set-up.
  EXPECT_EQ(log.errorCount(), 1);
  EXPECT_EQ(log.errorCount(c.line), 1);
  pel::Object* shown = engine_.scene()->find("Canvas/Bare");
  EXPECT_EQ(card_->Surface, &shown->transform());
  EXPECT_TRUE(shown->activeSelf());
  for (const char* other : {"MeshCard", "SpriteCard"}) {
    // The std::string makes this a comparison of text; two const char* would be compared by
    // address. The object whose field was overridden is skipped, since the manager no longer
    // refers to it: the mesh case checks only SpriteCard, the canvas case checks both.
    if (std::string(other) != field) {
      EXPECT_FALSE(engine_.scene()->find(other)->activeSelf()) << other;
    }
  }
  EXPECT_TRUE(card_->Eraser && card_->Progress && card_->ScratchSurface);
}

INSTANTIATE_TEST_SUITE_P(
    RenderTypes, ScratchManagerMissingPart,
    ::testing::Values(MissingCase{"mesh", ScratchCardRenderType::MeshSurface, "Can't find Renderer component on Bare object!"},
                      MissingCase{"sprite", ScratchCardRenderType::SpriteSurface,
                                  "Can't find SpriteRenderer component on Bare object!"},
                      MissingCase{"canvas", ScratchCardRenderType::CanvasSurface,
                                  "Can't find Image component on Bare object!"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the camera shows of a card: the cover where the mask is 0, the scene
// beneath (here the clear colour) where it is 1.
struct PresentCase {
  const char* name;
  ScratchCardRenderType type;
  const char* shown;
  const char* hidden;
};
void PrintTo(const PresentCase& c, std::ostream* os) { *os << c.name; }

class ScratchManagerPresentation : public CardTest, public ::testing::WithParamInterface<PresentCase> {};

// Runs the whole path from pointer to screen: a press and a release stamp the mask, the camera
// draws the surface through it, and the screen's pixels are read back. Drawing is not installed
// per frame here, so the camera must be rendered by hand after each change before pixels are read.
TEST_P(ScratchManagerPresentation, TheShownSurfaceRevealsWhatIsScratched) {
  const PresentCase& c = GetParam();
  Screen s;
  s.renderType = c.type;
  s.cover = pel::Sprite::create(solidTexture(128, 128, {255, 0, 0, 255}));
  open(s);
  EXPECT_TRUE(engine_.scene()->find(c.shown)->activeSelf());
  EXPECT_FALSE(engine_.scene()->find(c.hidden)->activeSelf());
  card_->ClearInstantly();
  frame(mouse({64, 64}, true));
  frame(mouse({64, 64}, false));
  card_->MainCamera->render();
  EXPECT_EQ(pixel(nullptr, 64, 64), glm::u8vec4(0, 0, 0, 0)) << "scratched away";
  EXPECT_EQ(pixel(nullptr, 10, 10), glm::u8vec4(255, 0, 0, 255)) << "cover";

  // SetSurfaceTexture swaps only the picture and keeps the mask, unlike SetSurfaceImage, which
  // also fills the mask from the new picture. The 2 x 2 texture differs in size from the cover, so
  // the mask must survive a change of size as well.
  manager_->SetSurfaceTexture(solidTexture(2, 2, {0, 0, 255, 255}));
  card_->MainCamera->render();
  EXPECT_EQ(pixel(nullptr, 64, 64), glm::u8vec4(0, 0, 0, 0)) << "the mask is unchanged";
  EXPECT_EQ(pixel(nullptr, 10, 10), glm::u8vec4(0, 0, 255, 255)) << "only the cover's look changed";
}

INSTANTIATE_TEST_SUITE_P(
    RenderTypes, ScratchManagerPresentation,
    ::testing::Values(PresentCase{"mesh", ScratchCardRenderType::MeshSurface, "MeshCard", "SpriteCard"},
                      PresentCase{"sprite", ScratchCardRenderType::SpriteSurface, "SpriteCard", "MeshCard"}),
    [](const auto& info) { return std::string(info.param.name); });

// A card on a 64 x 32 UI image in the middle of a screen-space overlay canvas
// (screen pixels 32..96 x 48..80, one surface pixel per screen pixel) over a
// green background sprite that fills the screen.
TEST_F(ScratchManagerTest, AnImageOnAnOverlayCanvasRevealsTheSceneAlongADrag) {
  const glm::u8vec4 red(255, 0, 0, 255), green(0, 255, 0, 255);
  Screen s;
  s.renderType = ScratchCardRenderType::CanvasSurface;
  s.cover = pel::Sprite::create(solidTexture(64, 32, red));
  s.manager = {{"ImageCard", "/Canvas/ImageCard"}};
  s.extraObjects.push_back({{"name", "Background"}, {"components", {{{"type", "SpriteRenderer"}}}}});
  // The image only shows the card: it must not count as UI under the pointer.
  s.extraObjects.push_back(
      {{"name", "Canvas"},
       {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}, {"fields", {{"renderMode", 0}}}}}},
       {"children",
        {{{"name", "ImageCard"},
          {"components",
           {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {64, 32}}}}},
            {{"type", "Image"}, {"fields", {{"raycastTarget", false}}}}}}}}}});
  // The background's picture is created in memory, so it is attached to the component here instead
  // of being described in the JSON.
  s.beforeOpen = [&](pel::Scene& scene) {
    scene.find("Background")->getComponent<pel::SpriteRenderer>()->setSprite(
        pel::Sprite::create(solidTexture(128, 128, green)));
  };
  pel::installSceneDrawing(engine_);  // every frame: the camera, then the UI over it
  open(s);
  auto* image = engine_.scene()->find("Canvas/ImageCard")->getComponent<pel::Image>();
  EXPECT_EQ(image->sprite, s.cover);
  EXPECT_EQ(image->material, card_->ScratchSurface);

  // A drag along the image's middle row, screen x 40 -> 88 (surface 8 -> 56).
  for (float x : {40.0f, 56.0f, 72.0f, 88.0f}) frame(mouse({x, 64}, true));
  frame(mouse({88, 64}, false));

  // Surface coordinates are the screen's minus (32, 48), so the drag runs along surface row 16.
  // The 8-pixel brush reaches 4 pixels past each end and to each side, giving a stroke over
  // roughly x 4 to 60 and y 12 to 20; the points below lie clearly inside or outside it.
  const std::shared_ptr<pel::ReadableTexture> mask = card_->GetScratchTexture();
  ASSERT_EQ(mask->width(), 64);
  ASSERT_EQ(mask->height(), 32);
  // getPixel returns channels from 0 to 1. Adding 0.5 before the cast rounds to the nearest byte,
  // where a bare cast would turn a value a hair below 1 into 254.
  const auto maskRed = [&mask](int x, int y) { return static_cast<int>(mask->getPixel(x, y).r * 255.0f + 0.5f); };
  for (int x : {6, 8, 20, 32, 44, 56, 58}) EXPECT_EQ(maskRed(x, 16), 255) << "along the stroke, x " << x;
  for (glm::ivec2 p : {glm::ivec2(2, 16), glm::ivec2(62, 16), glm::ivec2(32, 6), glm::ivec2(32, 26)})
    EXPECT_EQ(maskRed(p.x, p.y), 0) << "beside the stroke, " << p.x << ", " << p.y;

  // The screen points repeat the mask points shifted by the image's corner: screen x 38 is mask x
  // 6, and 90 is 58. A failure here while the mask checks pass therefore lies in the drawing, not
  // in the stroke.
  for (int x : {38, 52, 64, 76, 90}) EXPECT_EQ(pixel(nullptr, x, 64), green) << "scratched, screen x " << x;
  for (glm::ivec2 p : {glm::ivec2(34, 64), glm::ivec2(94, 64), glm::ivec2(64, 54), glm::ivec2(64, 74)})
    EXPECT_EQ(pixel(nullptr, p.x, p.y), red) << "cover, screen " << p.x << ", " << p.y;
  EXPECT_EQ(pixel(nullptr, 20, 64), green) << "beside the image";
  EXPECT_EQ(pixel(nullptr, 64, 90), green) << "above the image";
}

TEST_F(ScratchManagerTest, OperationsReachTheCard) {
  open();
  auto cover = solidTexture(128, 128, {0, 255, 0, 255});
  manager_->SetSurfaceImage(cover);
  EXPECT_EQ(card_->ScratchSurface->mainTexture(), cover);
  EXPECT_EQ(pixel(card_->RenderTarget, 5, 5), glm::u8vec4(0, 255, 0, 255))
      << "the new picture fills the mask until the screen clears it";

  // The 16-pixel brush reaches 8 pixels to each side of x 64, so pixel 56 is the first one covered
  // and 55 the last one free. The mask is cleared in between because SetSurfaceImage left the
  // picture in it.
  manager_->SetEraseTexture(solidTexture(16, 16, glm::u8vec4(255)));
  card_->ClearInstantly();
  card_->ScratchHole({64, 64});
  EXPECT_EQ(maskAt(64 - 8, 64), 255);
  EXPECT_EQ(maskAt(64 - 9, 64), 0) << "stamps follow the new brush picture's size";

  // Holding the old mask keeps its address from being reused, so the inequality below really means
  // that a new object was made.
  auto mask = card_->RenderTarget;
  manager_->ResetScratchCard();
  EXPECT_NE(card_->RenderTarget, mask);
  frame();
  EXPECT_EQ(maskAt(64, 64), 0) << "the new mask is cleared at the next pass";
}

}  // namespace
}  // namespace engine_test
