/*
 * Turns pointer positions into mask pixels and has the card renderer draw holes and lines there.
 * Init() measures the surface, then builds the input and renderer objects, then the lookup
 * triangle, each step using what the earlier ones stored. In a frame the input object raises its
 * events, GetScratchPosition() converts the position, and the hole and line handlers pass the
 * result to the renderer. Operations called from outside go straight to the renderer and also
 * raise IsScratched, the flag that makes the progress meter measure.
 */
#include "engine/scratch_card.h"

#include "engine/engine_log.h"
#include "platform/render/camera.h"
#include "platform/render/command_list.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace {
glm::vec2 xy(const glm::vec3& v) { return {v.x, v.y}; }
}  // namespace

// Mode is a property and not a field, so that setting it from a layout runs SetMode() and the
// Eraser material follows.
void ScratchCard::describe(pel::TypeBuilder<ScratchCard>& t) {
  t.field("MainCamera", &ScratchCard::MainCamera)
      .field("Surface", &ScratchCard::Surface)
      .field("RenderTargetQuality", &ScratchCard::RenderTargetQuality)
      .field("Eraser", &ScratchCard::Eraser)
      .field("Progress", &ScratchCard::Progress)
      .field("ScratchSurface", &ScratchCard::ScratchSurface)
      .field("BrushScale", &ScratchCard::BrushScale)
      .field("InputEnabled", &ScratchCard::InputEnabled)
      .property("Mode", &ScratchCard::SetMode)
      .op("FillInstantly", &ScratchCard::FillInstantly)
      .op("ClearInstantly", &ScratchCard::ClearInstantly)
      .op("Clear", &ScratchCard::Clear)
      .op("ResetRenderTarget", &ScratchCard::ResetRenderTarget)
      .op("SetScratchTexture", &ScratchCard::SetScratchTexture)
      .op("SetScratchTexture2", &ScratchCard::SetScratchTexture2);
}

// Without an Eraser only the mode is stored; a material assigned later does not get the blend
// value until SetMode() runs again.
void ScratchCard::SetMode(ScratchMode mode) {
  _mode = mode;
  if (Eraser) Eraser->setFloat(BlendOpShaderParam, mode == ScratchMode::Erase ? 0.0f : 2.0f);
}

bool ScratchCard::IsOrthographic() const { return MainCamera && MainCamera->orthographic; }

void ScratchCard::MarkScratched() {
  if (cardRenderer) cardRenderer->IsScratched = true;
}

// --- initialisation ---------------------------------------------------------

void ScratchCard::Init() {
  GetScratchBounds();
  InitVariables();
  InitTriangle();
}

// Finds imageSize, the surface's size in picture pixels or layout units, and boundsSize, its size
// in the space where GetScratchPosition() does its sums. A renderer on the surface takes
// precedence over a RectTransform.
void ScratchCard::GetScratchBounds() {
  if (!Surface) {
    pel::log::error(pel::engine_log::kCardWithoutSurface, object().name());
    return;
  }
  pel::Object& surface = Surface->object();
  surfaceRenderer = surface.getComponent<pel::Renderer>();
  surfaceMesh = nullptr;
  surfaceSprite = nullptr;
  surfaceRect = nullptr;
  // A missing camera counts as neither perspective here nor orthographic in IsOrthographic().
  const bool perspective = MainCamera && !MainCamera->orthographic;
  if (surfaceRenderer) {
    const auto& material = surfaceRenderer->material();
    if (auto picture = material ? material->mainTexture() : nullptr)
      imageSize = {static_cast<float>(picture->width()), static_cast<float>(picture->height())};
    else
      pel::log::error(pel::engine_log::kSurfaceWithoutMainTexture, surface.name());
    surfaceMesh = surface.getComponent<pel::MeshHolder>();
    if (surfaceMesh) {
      // Perspective needs the unscaled local size, because the ray's hit point is brought into
      // local space before the triangle lookup. Otherwise the world size is taken, matching the
      // local point times world scale used there.
      boundsSize = perspective && surfaceMesh->mesh ? xy(surfaceMesh->mesh->bounds().size)
                                                    : xy(surfaceRenderer->bounds().size);
      return;
    }
    surfaceSprite = surface.getComponent<pel::SpriteRenderer>();
    boundsSize = surfaceSprite && perspective ? xy(surfaceSprite->localBounds().size)
                                              : xy(surfaceRenderer->bounds().size);
    return;
  }
  surfaceRect = surface.getComponent<pel::RectTransform>();
  if (surfaceRect) {
    // The size and the world scale come from the layout: lay the rectangle
    // and its canvas out first (a canvas scaler scales the canvas's node).
    surfaceRect->sync();
    if (pel::Canvas* canvas = surfaceRect->canvas())
      isCanvasOverlay = canvas->mode() == pel::RenderMode::ScreenSpaceOverlay;
    imageSize = surfaceRect->size();
    // A 300 x 200 rectangle at world scale 0.5 gives bounds of 150 x 100 under an orthographic
    // camera or an overlay canvas, and stays 300 x 200 in the other case.
    boundsSize = IsOrthographic() || isCanvasOverlay ? imageSize * xy(Surface->lossyScale()) : imageSize;
    return;
  }
  pel::log::error(pel::engine_log::kSurfaceWithoutSize, surface.name());
}

void ScratchCard::InitVariables() {
  // Each Init() replaces the input object, and the handlers registered on the old one go with it,
  // so all four are connected again.
  cardInput = std::make_unique<ScratchCardInput>(*this);
  cardInput->OnScratch.remove(this, &ScratchCard::GetScratchPosition);
  cardInput->OnScratch.add(this, &ScratchCard::GetScratchPosition);
  cardInput->OnScratchStart.remove(this, &ScratchCard::OnScratchStart);
  cardInput->OnScratchStart.add(this, &ScratchCard::OnScratchStart);
  cardInput->OnScratchHole.remove(this, &ScratchCard::OnScratchHole);
  cardInput->OnScratchHole.add(this, &ScratchCard::OnScratchHole);
  cardInput->OnScratchLine.remove(this, &ScratchCard::OnScratchLine);
  cardInput->OnScratchLine.add(this, &ScratchCard::OnScratchLine);

  // The old renderer is released while it still exists; the new one gets the image size before it
  // makes its target.
  if (cardRenderer) cardRenderer->Release();
  cardRenderer = std::make_unique<ScratchCardRenderer>(*this);
  cardRenderer->SetImageSize(imageSize);
  cardRenderer->CreateRenderTarget();
}

void ScratchCard::InitTriangle() {
  // The bottom-left, top-left and top-right corners of a rectangle centred on the surface's
  // origin, with their texture coordinates. It is derived from boundsSize, so it must be rebuilt
  // whenever that changes.
  const float bx = boundsSize.x, by = boundsSize.y;
  triangle = Triangle({-bx / 2, -by / 2, 0}, {-bx / 2, by / 2, 0}, {bx / 2, by / 2, 0}, {0, 0}, {0, 1}, {1, 1});
}

// --- frame pass ---------------------------------------------------------------

void ScratchCard::onFrame() {
  const auto frame = static_cast<std::int32_t>(pel::Engine::current().frameCount());
  // A second call within the same frame does nothing. The frame number is stored only at the end,
  // so a call made before Init() does not use the frame up.
  if (lastFrameId == frame || !cardInput || !cardRenderer) return;
  cardInput->Update();
  // The pending clear comes before Scratch(), so that what is drawn in this frame lands on the
  // cleared mask and is kept.
  if (isFirstFrame) {
    cardRenderer->FillRenderTargetWithColor(glm::vec4(0.0f));
    isFirstFrame = false;
  }
  if (cardInput->IsScratching())
    cardInput->Scratch();
  else
    cardRenderer->IsScratched = false;
  lastFrameId = frame;
}

void ScratchCard::onDestroyed() {
  if (RenderTarget) RenderTarget->release();
  RenderTarget.reset();
  if (cardRenderer) cardRenderer->Release();
}

// --- screen to surface ------------------------------------------------------

glm::vec2 ScratchCard::GetScratchPosition(glm::vec2 position) {
  // The result is in imageSize units with the origin at the bottom-left corner, and is not
  // clamped, so a pointer beside the surface can give values outside the picture. Zero is returned
  // when the surface, its size or a needed camera is missing, or when the ray misses the plane.
  glm::vec2 result(0.0f);
  if (!Surface || boundsSize.x == 0.0f || boundsSize.y == 0.0f) return result;
  // The layout may have moved or scaled the rectangle since the last call, and the transform is
  // read below.
  if (surfaceRect) surfaceRect->sync();
  if (IsOrthographic() || isCanvasOverlay) {
    glm::vec3 world(position, 0.0f);
    if (!isCanvasOverlay) world = MainCamera->screenToWorldPoint(world);
    const glm::vec3 s = Surface->lossyScale();
    const glm::vec3 l = Surface->inverseTransformPoint(world);
    // Shifts the origin from the centre to the corner, then scales to the picture. With a picture
    // 512 wide, bounds 4 wide, local x 0.5 and scale 2, this is 512 / 4 * (2 + 1) = 384.
    result.x = (imageSize.x / boundsSize.x) * (boundsSize.x * 0.5f + l.x * s.x);
    result.y = (imageSize.y / boundsSize.y) * (boundsSize.y * 0.5f + l.y * s.y);
    return result;
  }
  if (!MainCamera) return result;
  // Perspective: the pointer's ray is cut with the plane through the surface's position, and the
  // hit point is looked up in the triangle.
  const pel::Plane plane(Surface->forward(), Surface->position());
  const pel::Ray ray = MainCamera->screenPointToRay(glm::vec3(position, 0.0f));
  float enter = 0.0f;
  if (!plane.raycast(ray, enter)) return result;
  const glm::vec2 uv = triangle.GetUV(Surface->inverseTransformPoint(ray.pointAt(enter)));
  return {uv.x * imageSize.x, uv.y * imageSize.y};
}

// --- input handlers -------------------------------------------------------------

void ScratchCard::OnScratchStart() { cardRenderer->IsScratched = false; }
// These handlers use cardRenderer unchecked: they run from cardInput, and onFrame() calls that
// only when both objects exist. Unlike the public ScratchHole() and ScratchLine(), they do not
// raise IsScratched themselves.
void ScratchCard::OnScratchHole(glm::vec2 position) { cardRenderer->ScratchHole(position); }
void ScratchCard::OnScratchLine(glm::vec2 startPosition, glm::vec2 endPosition) {
  cardRenderer->ScratchLine(startPosition, endPosition);
}

// --- operations ---------------------------------------------------------------

void ScratchCard::FillInstantly() {
  if (cardRenderer) cardRenderer->FillRenderTargetWithColor(glm::vec4(1.0f));
  MarkScratched();
}

void ScratchCard::ClearInstantly() {
  if (cardRenderer) cardRenderer->FillRenderTargetWithColor(glm::vec4(0.0f));
  MarkScratched();
}

// Only requests the clear; the mask keeps its pixels until the next onFrame() that runs.
// ClearInstantly() fills at once.
void ScratchCard::Clear() {
  isFirstFrame = true;
  MarkScratched();
}

void ScratchCard::ResetRenderTarget() {
  if (cardRenderer) cardRenderer->CreateRenderTarget();
  // The new target is cleared by the next frame pass, not here.
  isFirstFrame = true;
  MarkScratched();
}

void ScratchCard::ScratchHole(glm::vec2 position) {
  if (cardRenderer) cardRenderer->ScratchHole(position);
  MarkScratched();
}

void ScratchCard::BeginLines() {
  if (cardRenderer) cardRenderer->BeginLines();
}

void ScratchCard::EndLines() {
  if (cardRenderer) cardRenderer->EndLines();
}

void ScratchCard::ScratchLine(glm::vec2 startPosition, glm::vec2 endPosition) {
  if (cardRenderer) cardRenderer->ScratchLine(startPosition, endPosition);
  MarkScratched();
}

std::shared_ptr<pel::ReadableTexture> ScratchCard::GetScratchTexture() {
  // Pixels are read from the active target, so the mask is made active for the read and the
  // previous target is put back afterwards.
  const std::shared_ptr<pel::RenderTarget> previous = pel::RenderTarget::active();
  const int width = RenderTarget ? RenderTarget->width() : 0;
  const int height = RenderTarget ? RenderTarget->height() : 0;
  auto copy = pel::ReadableTexture::create(width, height, pel::TextureFormat::RGBA8);
  if (copy->valid()) {
    pel::RenderTarget::setActive(RenderTarget);
    if (copy->readPixels(0, 0, width, height, 0, 0)) copy->apply();
    pel::RenderTarget::setActive(previous);
  }
  return copy;
}

void ScratchCard::LoadTexture(const std::shared_ptr<pel::Texture>& texture, bool asSurfacePicture) {
  // Init() makes a new renderer and mask, so the clear and the copy below must follow it to reach
  // the new target.
  Init();
  ClearInstantly();
  if (texture && RenderTarget) pel::copyToTarget(texture, RenderTarget);
  // "_SourceTex" is the surface picture the cut-off progress reads coverage
  // from; mask content alone (a saved scratch state) must not replace it.
  if (asSurfacePicture) {
    if (Progress && Progress->hasProperty(SourceTexProperty)) Progress->setTexture(SourceTexProperty, texture);
    if (ScratchSurface) ScratchSurface->setMainTexture(texture);
  }
  MarkScratched();
}

bool ScratchCard::GetScratchPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!RenderTarget || !RenderTarget->valid()) {
    pel::log::error(pel::engine_log::kNoMaskToRead, object().name());
    return false;
  }
  // Width and height are written only after a successful read; on failure the caller's values stay
  // as they were.
  if (!RenderTarget->readRgba8(rgba)) return false;
  width = RenderTarget->width();
  height = RenderTarget->height();
  return true;
}

void ScratchCard::SetScratchPixels(std::span<const std::uint8_t> rgba, int width, int height) {
  Init();
  // A mask of the same size takes the bytes directly. Another size, or a failed write, goes
  // through a temporary texture that is copied onto the mask.
  if (RenderTarget && RenderTarget->width() == width && RenderTarget->height() == height &&
      RenderTarget->writeRgba8(rgba)) {
    MarkScratched();
    return;
  }
  auto texture = pel::ReadableTexture::create(width, height);
  if (texture->setRgba8(rgba)) texture->apply(true);
  // Cleared first, so the mask is empty if the texture turns out not to be valid.
  ClearInstantly();
  if (texture->valid() && RenderTarget) pel::copyToTarget(texture, RenderTarget);
  MarkScratched();
}

void ScratchCard::SetScratchTexture(std::shared_ptr<pel::Texture> texture) { LoadTexture(texture, true); }
void ScratchCard::SetScratchTexture2(std::shared_ptr<pel::Texture> texture) { LoadTexture(texture, false); }
