// The scratch card: its frame pass, the mapping of screen points onto the
// surface for each kind of camera and surface, its mask operations and the
// loading of textures into it.
#include "engine/scratch_card.h"

#include <gtest/gtest.h>

#include <functional>

#include "card_fixture.h"
#include "engine/engine_log.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/runtime/layout_log.h"
#include "platform/runtime/object.h"

namespace engine_test {
namespace {
using nlohmann::json;

// Each axis is checked on its own, so the tolerance is per coordinate and not a distance. A
// tolerance of 0 demands equal values. The checks are EXPECT and not ASSERT, so one bad point does
// not hide the points after it.
void expectNear(glm::vec2 actual, glm::vec2 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// --- frame pass -------------------------------------------------------------

class ScratchCardFrameTest : public CardTest {};

// Runs the card's frame pass a second time from a later tick of the same frame.
class SecondTick : public pel::Component {
 public:
  // The card is held by reference and not owned. The test adds this component to the card's own
  // object.
  explicit SecondTick(ScratchCard& card) : card_(card) {}
  void onFrame() override { card_.onFrame(); }

 private:
  ScratchCard& card_;
};

TEST_F(ScratchCardFrameTest, FrameZeroIsSkippedAndASecondTickInAFrameDoesNothing) {
  // The screen is opened without settling, so that the first frame() below is still frame 0, the
  // one the pass must skip.
  open(Screen{}, /*settle=*/false);
  card_->object().addComponent<SecondTick>(*card_);
  int holes = 0;
  // The counter is fed by the input's own event, so it counts how often the input was polled into
  // a hole, which mask pixels could not show: two stamps on one spot look like one.
  card_->cardInput->OnScratchHole.add([&holes](glm::vec2) { ++holes; });

  frame(mouse({64, 64}, true));  // frame 0
  EXPECT_EQ(holes, 0) << "frame 0 has the number the pass last ran in";
  EXPECT_FALSE(card_->IsScratching()) << "not even the input was polled";

  frame(mouse({64, 64}, true));  // frame 1: button down, one hole
  frame(mouse({64, 64}, true));  // frame 2: held, one hole
  EXPECT_EQ(maskAt(64, 64), 255);
  EXPECT_EQ(holes, 2) << "two ticks per frame, one pass per frame";
  EXPECT_EQ(card_->lastFrameId, 2);
}

TEST_F(ScratchCardFrameTest, ClearBeforeAStrokeInTheSameFrameKeepsTheStroke) {
  open();
  // The mask is filled first so that both later checks mean something. On an empty mask, the 0 at
  // (10, 10) would prove nothing about the clear.
  card_->FillInstantly();
  card_->Clear();
  frame(mouse({64, 64}, true));
  EXPECT_EQ(maskAt(64, 64), 255) << "the stroke is drawn after the clear";
  EXPECT_EQ(maskAt(10, 10), 0) << "the clear emptied the rest";
  EXPECT_TRUE(card_->IsScratched());
  // The button is up in this frame, so the pass runs with nothing to draw and has to lower the
  // flag left by the stroke before it.
  frame(mouse({64, 64}, false));
  EXPECT_FALSE(card_->IsScratched()) << "a frame without a stroke clears the flag";
}

// --- screen to surface ------------------------------------------------------

struct FlatCase {
  const char* name;
  ScratchCardRenderType type;
  // Together with the scale this has to give a surface of 4 x 2 world units: 1024 / 256 = 4 at
  // scale 1, or 1024 / 512 = 2 at scale 2. The test's expected points rely on that size.
  float pixelsPerUnit;  // of the 1024 x 512 cover
  glm::vec3 scale;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FlatCase. Without it a failing case is printed as raw bytes.
void PrintTo(const FlatCase& c, std::ostream* os) { *os << c.name; }

class ScratchCardOrthographicMapping : public CardTest, public ::testing::WithParamInterface<FlatCase> {};

// All cases end up with 256 picture pixels per world unit, so one set of expected points serves
// them all. The point (1, -0.5) from the centre gives 512 + 256 = 768 and 256 - 128 = 128.
TEST_P(ScratchCardOrthographicMapping, MapsA4By2SurfaceOntoItsPicture) {
  const FlatCase& c = GetParam();
  Screen s;
  s.renderType = c.type;
  s.cover = pel::Sprite::create(solidTexture(1024, 512, {255, 255, 255, 255}), {0, 0, 1024, 512}, {0.5f, 0.5f},
                                c.pixelsPerUnit);
  s.camera = {{"orthographic", true}, {"orthographicSize", 2.0}};
  s.beforeOpen = [&c](pel::Scene& scene) {
    // Both objects are placed alike, so the same setup serves the sprite and the mesh cases. The
    // offset from the origin makes a mapping that forgets the surface's position fail.
    for (const char* name : {"SpriteCard", "MeshCard"}) {
      scene.find(name)->transform().localPosition = {0.5f, 0.25f, 0.0f};
      scene.find(name)->transform().localScale = c.scale;
    }
  };
  open(s);
  // These are ASSERTs because the mapping is expected to scale by the bounds. With a wrong size,
  // the failures of the points below would only repeat this one.
  ASSERT_NEAR(card_->boundsSize.x, 4.0f, 1e-5f);
  ASSERT_NEAR(card_->boundsSize.y, 2.0f, 1e-5f);
  const pel::Camera& camera = *card_->MainCamera;
  const auto screenOf = [&](glm::vec3 world) { return glm::vec2(camera.worldToScreenPoint(world)); };
  const glm::vec3 centre{0.5f, 0.25f, 0.0f};
  expectNear(card_->GetScratchPosition(screenOf(centre)), {512, 256}, 0.01f, "centre");
  expectNear(card_->GetScratchPosition(screenOf(centre + glm::vec3(-2, -1, 0))), {0, 0}, 0.01f, "bottom-left");
  expectNear(card_->GetScratchPosition(screenOf(centre + glm::vec3(2, 1, 0))), {1024, 512}, 0.01f, "top-right");
  expectNear(card_->GetScratchPosition(screenOf(centre + glm::vec3(1, -0.5f, 0))), {768, 128}, 0.01f, "inside");
}

// The name of each case becomes part of the test's name, where GoogleTest accepts only letters,
// digits and underscores. The names must also differ from each other.
INSTANTIATE_TEST_SUITE_P(Surfaces, ScratchCardOrthographicMapping,
                         ::testing::Values(FlatCase{"sprite", ScratchCardRenderType::SpriteSurface, 256, {1, 1, 1}},
                                           FlatCase{"mesh", ScratchCardRenderType::MeshSurface, 256, {1, 1, 1}},
                                           FlatCase{"scaled_sprite", ScratchCardRenderType::SpriteSurface, 512,
                                                    {2, 2, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

class ScratchCardMappingTest : public CardTest {};

// A canvas with the given fields holding "ImageCard": a 32 x 16 image at
// scale 2, on the canvas's own scale; with a scaler factor the canvas has a
// CanvasScaler of that constant factor.
json canvasWithImageCard(json canvasFields, float imageScale = 2.0f, float scalerFactor = 0.0f) {
  // The list is built apart from the canvas so that the scaler can be appended when it is wanted.
  // The object names used here are also the paths that the tests give the manager, such as
  // "/Canvas/ImageCard", so renaming one means changing both.
  json components = {{{"type", "RectTransform"}}, {{"type", "Canvas"}, {"fields", canvasFields}}};
  // The default factor of 0 stands for no scaler at all, not for a scaler with factor 0.
  if (scalerFactor > 0.0f)
    components.push_back({{"type", "CanvasScaler"}, {"fields", {{"uiScaleMode", 0}, {"scaleFactor", scalerFactor}}}});
  // The JSON library reads a brace list as an object when each element is a pair that starts with
  // a string, and as an array otherwise. The extra pair of braces around the child is what makes
  // "children" an array with one object in it.
  return {{"name", "Canvas"},
          {"components", components},
          {"children",
           {{{"name", "ImageCard"},
             {"scale", {imageScale, imageScale, 1}},
             {"components",
              {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {32, 16}}}}}, {{"type", "Image"}}}}}}}};
}

// The surface is turned about all three axes, so its depth varies across the picture and scaling
// screen distances would miss. The expected pixels follow from 256 per local unit: (-1.5, 0.8)
// gives 512 - 384 = 128 and 256 + 204.8 = 460.8.
TEST_F(ScratchCardMappingTest, APerspectiveCameraMapsThroughTheSurfacePlane) {
  Screen s;
  s.cover = pel::Sprite::create(solidTexture(1024, 512, {255, 255, 255, 255}), {0, 0, 1024, 512}, {0.5f, 0.5f}, 256);
  s.camera = {{"orthographic", false}, {"fieldOfView", 60.0}};
  s.beforeOpen = [](pel::Scene& scene) {
    pel::Transform& t = scene.find("SpriteCard")->transform();
    t.localPosition = {0.5f, -0.2f, 1.0f};
    t.setLocalEulerDegrees({10.0f, 35.0f, 5.0f});
  };
  open(s);
  const pel::Camera& camera = *card_->MainCamera;
  const pel::Transform& surface = *card_->Surface;
  const struct {
    glm::vec2 local, pixel;
  } cases[] = {{{0, 0}, {512, 256}}, {{-1.5f, 0.8f}, {128, 460.8f}}, {{1.9f, -0.9f}, {998.4f, 25.6f}}};
  for (const auto& c : cases) {
    // The screen point is made by projecting a known local point forwards, so the card has to undo
    // both the projection and the surface's transform to get back to it.
    const glm::vec3 screen = camera.worldToScreenPoint(surface.transformPoint(glm::vec3(c.local, 0.0f)));
    expectNear(card_->GetScratchPosition(glm::vec2(screen)), c.pixel, 0.5f, "local " + std::to_string(c.local.x));
  }
  // A surface behind the camera is never met: the bottom-left corner.
  card_->Surface->localPosition = {0.0f, 0.0f, -20.0f};
  // This reuses the open card after moving its surface, so the mapping has to read the transform
  // at the time of the call and not a copy made at opening.
  expectNear(card_->GetScratchPosition({64, 64}), {0, 0}, 0.0f, "behind the camera");
}

// At scale 0.5 the local point (1, 0.5) lies only (0.5, 0.25) units from the centre before
// rotation, yet it must still map to 512 + 256 = 768 and 256 + 128 = 384. That works only if the
// hit point is taken back to local space and measured against unscaled bounds. The orthographic
// test above instead expects the scale in the bounds.
TEST_F(ScratchCardMappingTest, APerspectiveCameraTakesAMeshsLocalBoundsNotItsWorldBounds) {
  Screen s;
  s.renderType = ScratchCardRenderType::MeshSurface;
  s.cover = pel::Sprite::create(solidTexture(1024, 512, {255, 255, 255, 255}), {0, 0, 1024, 512}, {0.5f, 0.5f}, 256);
  s.camera = {{"orthographic", false}, {"fieldOfView", 60.0}};
  s.beforeOpen = [](pel::Scene& scene) {
    pel::Transform& t = scene.find("MeshCard")->transform();
    t.localPosition = {0.5f, -0.2f, 2.0f};
    t.setLocalEulerDegrees({10.0f, 35.0f, 5.0f});
    t.localScale = {0.5f, 0.5f, 1.0f};
  };
  open(s);
  expectNear(card_->boundsSize, {4, 2}, 1e-4f, "the 4 x 2 quad, unscaled and unrotated");
  const pel::Camera& camera = *card_->MainCamera;
  const pel::Transform& surface = *card_->Surface;
  const glm::vec3 screen = camera.worldToScreenPoint(surface.transformPoint({1.0f, 0.5f, 0.0f}));
  expectNear(card_->GetScratchPosition(glm::vec2(screen)), {768, 384}, 0.5f, "a point right of and above the centre");
}

// The image has a scale of 2, which the way back to local space removes again. The local point (8,
// 4) is therefore 8 and 4 rectangle units from the centre (16, 8), which gives (24, 12).
TEST_F(ScratchCardMappingTest, AnImageOnACameraCanvasMapsThroughItsPlaneInRectangleUnits) {
  Screen s;
  s.renderType = ScratchCardRenderType::CanvasSurface;
  s.camera = {{"orthographic", false}, {"fieldOfView", 60.0}};
  s.manager = {{"ImageCard", "/Canvas/ImageCard"}};
  s.extraObjects.push_back(canvasWithImageCard({{"renderMode", 1}, {"worldCamera", "/Camera"}}));
  open(s);
  EXPECT_FALSE(card_->isCanvasOverlay);
  expectNear(card_->boundsSize, {32, 16}, 0.0f, "the rectangle's size, whatever the scale");
  const pel::Camera& camera = *card_->MainCamera;
  const glm::vec3 screen = camera.worldToScreenPoint(card_->Surface->transformPoint({8.0f, 4.0f, 0.0f}));
  expectNear(card_->GetScratchPosition(glm::vec2(screen)), {24, 12}, 0.1f, "a point right of and above the centre");
}

// No camera plane is involved here, so the scale has to be in the bounds: 32 x 2 = 64 and 16 x 2 =
// 32 screen pixels. A screen point is measured from the image's corner and scaled back to image
// pixels: x = 96 gives (96 - 32) / 64 * 32 = 32.
TEST_F(ScratchCardMappingTest, AnImageOnAnOverlayCanvasMapsScreenPixels) {
  Screen s;
  s.renderType = ScratchCardRenderType::CanvasSurface;
  s.manager = {{"ImageCard", "/Canvas/ImageCard"}};
  s.extraObjects.push_back(canvasWithImageCard({{"renderMode", 0}}));
  open(s);
  EXPECT_TRUE(card_->isCanvasOverlay);
  expectNear(card_->imageSize, {32, 16}, 0.0f, "the rectangle's size");
  expectNear(card_->boundsSize, {64, 32}, 0.0f, "times the world scale");
  // The image covers screen pixels 32..96 x 48..80.
  expectNear(card_->GetScratchPosition({64, 64}), {16, 8}, 0.01f, "centre");
  expectNear(card_->GetScratchPosition({32, 48}), {0, 0}, 0.01f, "bottom-left");
  expectNear(card_->GetScratchPosition({96, 80}), {32, 16}, 0.01f, "top-right");
}

// An image on a canvas whose scaler doubles it: its size and world scale are
// read after the canvas is laid out, so a screen point maps to the image
// pixel under it. Both canvases show the 32 x 16 image over screen pixels
// 32..96 x 48..80.
struct ScaledCanvasCase {
  const char* name;
  json canvas;
};
void PrintTo(const ScaledCanvasCase& c, std::ostream* os) { *os << c.name; }

class ScaledCanvasMapping : public CardTest, public ::testing::WithParamInterface<ScaledCanvasCase> {};

// The image's own scale is 1, so the doubling can come only from the scaler. The centre would map
// correctly even with a stale scale of 1, which is why the corners and an inner point are checked
// too: (80, 56) gives 48 / 64 * 32 = 24 and 8 / 32 * 16 = 4.
TEST_P(ScaledCanvasMapping, AScreenPointLandsOnTheImagePixelUnderIt) {
  Screen s;
  s.renderType = ScratchCardRenderType::CanvasSurface;
  s.manager = {{"ImageCard", "/Canvas/ImageCard"}};
  s.extraObjects.push_back(canvasWithImageCard(GetParam().canvas, 1.0f, 2.0f));
  open(s);
  expectNear(card_->imageSize, {32, 16}, 0.0f, "the rectangle's size");
  expectNear(card_->GetScratchPosition({64, 64}), {16, 8}, 0.01f, "centre");
  expectNear(card_->GetScratchPosition({32, 48}), {0, 0}, 0.01f, "bottom-left");
  expectNear(card_->GetScratchPosition({96, 80}), {32, 16}, 0.01f, "top-right");
  expectNear(card_->GetScratchPosition({80, 56}), {24, 4}, 0.01f, "inside");
}

// The test sets no camera fields, so the camera canvas runs with the default camera of Screen.
INSTANTIATE_TEST_SUITE_P(
    Canvases, ScaledCanvasMapping,
    ::testing::Values(ScaledCanvasCase{"overlay", {{"renderMode", 0}}},
                      ScaledCanvasCase{"camera_canvas_orthographic", {{"renderMode", 1}, {"worldCamera", "/Camera"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScratchCardMappingTest, ASurfaceWithoutRendererOrRectangleIsAnErrorLine) {
  // The capture must exist before open(), because the error line is expected while the screen
  // opens.
  pel::LogCapture log;
  Screen s;
  s.extraObjects.push_back({{"name", "Bare"}});
  s.card = {{"Surface", "/Bare"}};
  s.beforeOpen = [](pel::Scene& scene) {
    // The card already has a surface; the manager's presentation is left out.
    scene.findFirst<ScratchCardManager>(true)->RenderType = static_cast<ScratchCardRenderType>(7);
  };
  open(s);
  EXPECT_EQ(log.errorCount(pel::engine_log::kSurfaceWithoutSize, "Bare"), 1);
  expectNear(card_->GetScratchPosition({64, 64}), {0, 0}, 0.0f, "nothing to map onto");
}

// --- mask operations ----------------------------------------------------------

class ScratchCardMaskTest : public CardTest {
 protected:
  // The base fixture is set up first, since open() builds on it. Each test of this suite then
  // starts with an open screen made from the default Screen.
  void SetUp() override {
    CardTest::SetUp();
    open();
  }
};

TEST_F(ScratchCardMaskTest, GetScratchTextureCopiesTheMask) {
  card_->FillInstantly();
  const auto filled = card_->GetScratchTexture();
  ASSERT_EQ(filled->width(), 128);
  ASSERT_EQ(filled->height(), 128);
  // ASSERT stops at the first wrong byte, so a bad mask gives one failure and not one for each
  // byte of the 128 x 128 picture.
  for (std::uint8_t b : filled->rgba8()) ASSERT_EQ(b, 255);

  card_->ClearInstantly();
  const auto cleared = card_->GetScratchTexture();
  for (std::uint8_t b : cleared->rgba8()) ASSERT_EQ(b, 0);
  EXPECT_EQ(filled->getPixel(5, 5), glm::vec4(1.0f)) << "an earlier copy is the caller's and stays";
  EXPECT_EQ(pel::RenderTarget::active(), nullptr) << "read-back goes back to the screen";
}

// The flag tells that an operation was called, not that a pixel changed: holes far off the mask
// and a clear of an already empty mask raise it too. The cases share one card and run in this
// order, so each starts from the mask the one before it left.
TEST_F(ScratchCardMaskTest, EveryMaskOperationRaisesIsScratched) {
  const struct {
    const char* name;
    std::function<void(ScratchCard&)> run;
  } cases[] = {
      {"ScratchHole off the mask", [](ScratchCard& c) { c.ScratchHole({-100, -100}); }},
      {"ScratchLine off the mask", [](ScratchCard& c) { c.ScratchLine({-100, -100}, {-200, -100}); }},
      {"FillInstantly", [](ScratchCard& c) { c.FillInstantly(); }},
      {"ClearInstantly", [](ScratchCard& c) { c.ClearInstantly(); }},
      {"Clear", [](ScratchCard& c) { c.Clear(); }},
      {"ResetRenderTarget", [](ScratchCard& c) { c.ResetRenderTarget(); }},
      {"SetScratchTexture2", [](ScratchCard& c) { c.SetScratchTexture2(solidTexture(4, 4, glm::u8vec4(0))); }},
  };
  for (const auto& c : cases) {
    // The flag is lowered before each case, as otherwise the first case would let the rest pass.
    card_->cardRenderer->IsScratched = false;
    c.run(*card_);
    EXPECT_TRUE(card_->IsScratched()) << c.name;
  }
  card_->cardRenderer->IsScratched = false;
  // The event is raised directly, as the input would do it, and takes a different path from the
  // card's public ScratchHole. The same point that raised the flag in the first case must leave it
  // down here.
  card_->cardInput->OnScratchHole({-100, -100});
  EXPECT_FALSE(card_->IsScratched()) << "the input's hole draws nothing off the mask and reports nothing";
}

// The mask is filled first because painting back shows only where something was scratched. The
// stamp reaches about 4 pixels to each side of 64, so the pixel at 72 lies outside it and must
// keep its 255.
TEST_F(ScratchCardMaskTest, RestoreModePaintsTheCoverBack) {
  card_->FillInstantly();
  card_->SetMode(ScratchMode::Restore);
  EXPECT_EQ(card_->Eraser->getFloat(ScratchCard::BlendOpShaderParam), 2.0f);
  card_->ScratchHole({64, 64});
  EXPECT_EQ(maskAt(64, 64), 0);
  EXPECT_EQ(maskAt(64 + 8, 64), 255) << "only under the 8 x 8 stamp";
  card_->SetMode(ScratchMode::Erase);
  EXPECT_EQ(card_->Eraser->getFloat(ScratchCard::BlendOpShaderParam), 0.0f);
  card_->ScratchHole({64, 64});
  EXPECT_EQ(maskAt(64, 64), 255);
}

// The button stays down over both frames, so no new stroke begins between them. The mode has to be
// looked up for each stamp and not once when the stroke starts.
TEST_F(ScratchCardMaskTest, SwitchingModeMidStrokeTakesEffectAtTheNextStamp) {
  card_->FillInstantly();
  frame(mouse({20, 20}, true));
  EXPECT_EQ(maskAt(20, 20), 255);
  card_->SetMode(ScratchMode::Restore);
  frame(mouse({20, 20}, true));
  EXPECT_EQ(maskAt(20, 20), 0) << "the same stroke now paints back";
}

TEST_F(ScratchCardMaskTest, ModeWrittenBeforeTheBrushMaterialOnlyStoresIt) {
  // This second handle keeps the material reachable while the card has none, so the test can see
  // that it was left untouched.
  auto brush = card_->Eraser;
  card_->Eraser = nullptr;
  card_->SetMode(ScratchMode::Restore);
  EXPECT_EQ(card_->Mode(), ScratchMode::Restore);
  EXPECT_EQ(brush->getFloat(ScratchCard::BlendOpShaderParam), 0.0f);
  card_->Eraser = brush;
  // The mode is already Restore at this point, yet the call must still write to the material. An
  // early return for an unchanged mode in SetMode would leave a brush assigned later with the old
  // blend value.
  card_->SetMode(ScratchMode::Restore);
  EXPECT_EQ(brush->getFloat(ScratchCard::BlendOpShaderParam), 2.0f);
}

TEST_F(ScratchCardMaskTest, SetScratchTexture2StretchesTheTextureOverTheMask) {
  const auto picture = card_->ScratchSurface->mainTexture();
  // 2 x 1: white on the left, nothing on the right.
  auto saved = paintedTexture(2, 1, [](int x, int) { return x == 0 ? glm::u8vec4(255) : glm::u8vec4(0); });
  // Stretched over 128 columns, each of the two texels covers 64, so the edge lies between columns
  // 63 and 64. Point filtering keeps it sharp; bilinear filtering would blend the two values there
  // and the exact 255 and 0 would fail.
  saved->setFilterMode(pel::FilterMode::Point);
  card_->SetScratchTexture2(saved);
  EXPECT_EQ(maskAt(0, 0), 255);
  EXPECT_EQ(maskAt(63, 127), 255);
  EXPECT_EQ(maskAt(64, 0), 0);
  EXPECT_EQ(maskAt(127, 127), 0);
  EXPECT_EQ(card_->ScratchSurface->mainTexture(), picture) << "the surface picture stays";
  EXPECT_TRUE(card_->IsScratched());
}

TEST_F(ScratchCardMaskTest, OnlySetScratchTextureChangesTheSurfacePictureAndProgressSource) {
  auto cutOff = pel::Material::create(manager_->MaskProgressCutOffShader);
  // The progress material is assigned before the texture is set, because SetScratchTexture is what
  // hands it the new picture and the new mask.
  card_->Progress = cutOff;
  // The test still holds this handle when the mask is replaced, so the check below shows that the
  // card releases the mask itself and does not wait for the last reference to go.
  auto old = card_->RenderTarget;
  auto cover = solidTexture(16, 16, {255, 255, 255, 255});
  card_->SetScratchTexture(cover);
  EXPECT_EQ(card_->ScratchSurface->mainTexture(), cover);
  EXPECT_EQ(cutOff->texture(ScratchCard::SourceTexProperty), cover);
  EXPECT_EQ(cutOff->mainTexture(), card_->RenderTarget) << "the progress material reads the new mask";
  EXPECT_FALSE(old->valid()) << "the replaced mask is released";
  EXPECT_EQ(card_->RenderTarget->width(), 128) << "the mask keeps the size of the picture it was made for";
  // The point lies outside the 16 x 16 size of the texture, so it is filled only if the texture is
  // stretched over the whole mask.
  EXPECT_EQ(maskAt(100, 100), 255) << "filled from the texture";

  // A saved scratch state is mask content, not a picture.
  card_->SetScratchTexture2(solidTexture(4, 4, glm::u8vec4(0)));
  EXPECT_EQ(card_->ScratchSurface->mainTexture(), cover);
  EXPECT_EQ(cutOff->texture(ScratchCard::SourceTexProperty), cover);
  EXPECT_EQ(maskAt(100, 100), 0);
}

// The surface material has to be pointed at the new mask as well, or it would go on reading the
// released one. The contents are checked only after a frame, because the clear is left to the next
// pass.
TEST_F(ScratchCardMaskTest, ResetRenderTargetMakesANewMaskClearedAtTheNextPass) {
  auto old = card_->RenderTarget;
  card_->FillInstantly();
  card_->ResetRenderTarget();
  EXPECT_NE(card_->RenderTarget, old);
  EXPECT_FALSE(old->valid());
  EXPECT_EQ(card_->ScratchSurface->texture(ScratchCardRenderer::MaskTexProperty), card_->RenderTarget);
  frame();
  for (int v : maskValues()) ASSERT_EQ(v, 0);
}

TEST_F(ScratchCardMaskTest, DestroyingTheScreenReleasesTheMask) {
  // The handle is taken before the scene is replaced, so that the mask can still be asked about
  // once the card's screen is gone.
  auto mask = card_->RenderTarget;
  engine_.openScene(std::make_unique<pel::Scene>("empty"));
  EXPECT_FALSE(mask->valid());
}

// --- mask size ----------------------------------------------------------------

struct SizeCase {
  Quality quality;
  int width, height;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.width << " x " << c.height; }

class ScratchCardMaskSize : public CardTest, public ::testing::WithParamInterface<SizeCase> {};

// The division drops the fraction: at Low, 750 / 4 = 187.5 becomes 187. The height of 750 was no
// multiple of 4, so a change to rounding up would show here.
TEST_P(ScratchCardMaskSize, IsThePictureSizeDividedByTheQuality) {
  Screen s;
  s.cover = pel::Sprite::create(solidTexture(1000, 750, {255, 255, 255, 255}));
  // The layout holds the quality as a plain number, hence the cast.
  s.card = {{"RenderTargetQuality", static_cast<int>(GetParam().quality)}};
  open(s);
  EXPECT_EQ(card_->RenderTarget->width(), GetParam().width);
  EXPECT_EQ(card_->RenderTarget->height(), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Qualities, ScratchCardMaskSize,
                         ::testing::Values(SizeCase{Quality::High, 1000, 750}, SizeCase{Quality::Medium, 500, 375},
                                           SizeCase{Quality::Low, 250, 187}));

// A quality that is no divisor the card knows (0 would divide by zero at the
// first stroke) is refused by the layout; the card keeps High.
TEST_F(CardTest, AQualityTheCardDoesNotKnowIsRefusedAndTheDefaultKept) {
  // The values stand for a zero, a number between two known divisors and a negative one. Each pass
  // opens a new screen with its own log capture, so the expected count stays at 1 and does not add
  // up over the loop.
  for (int quality : {0, 3, -1}) {
    SCOPED_TRACE(quality);
    pel::LogCapture log;
    Screen s;
    s.cover = pel::Sprite::create(solidTexture(100, 80, {255, 255, 255, 255}));
    s.card = {{"RenderTargetQuality", quality}};
    open(s);
    EXPECT_EQ(log.errorCount(pel::layout_log::kFieldNotSet, "ScratchCard.RenderTargetQuality"), 1);
    EXPECT_EQ(card_->RenderTargetQuality, Quality::High);
    // High divides by 1, so a mask as wide as the picture shows that the kept default was also
    // used to make the mask.
    EXPECT_EQ(card_->RenderTarget->width(), 100);
  }
}

}  // namespace
}  // namespace engine_test
