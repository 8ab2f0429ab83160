/*
 * Wires a ScratchCard to its camera, materials and one of three surface objects, then forwards
 * later picture and mask changes to it. onCreated() fills just the gaps the card has, so a card
 * that brings its own materials keeps them, and present() then reads the card's final surface
 * material. This has to happen before the card's own Init() looks for its surface. The later
 * operations hold no state of their own: they act on Card and its materials, and do nothing when
 * their target is null.
 */
#include "engine/scratch_card_manager.h"

#include <string>

#include "engine/engine_log.h"
#include "engine/erase_progress.h"
#include "engine/scratch_card.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/object.h"
#include "platform/ui/image.h"

namespace {
// Logs and returns, so the caller carries on with the surface object already active and set on the
// card.
void missingPart(const char* part, const pel::Object& object) {
  pel::log::error(std::string("Can't find ") + part + " component on " + object.name() + " object!");
}
}  // namespace

// eraserMaterial and SetLineWeights have no entry here: the first is filled by onCreated(), the
// second is reached by a direct call.
void ScratchCardManager::describe(pel::TypeBuilder<ScratchCardManager>& t) {
  t.field("MainCamera", &ScratchCardManager::MainCamera)
      .field("RenderType", &ScratchCardManager::RenderType)
      .field("ScratchSurfaceSprite", &ScratchCardManager::ScratchSurfaceSprite)
      .field("ScratchSurfaceSpriteHasAlpha", &ScratchCardManager::ScratchSurfaceSpriteHasAlpha)
      .field("MaskProgressCutOffValue", &ScratchCardManager::MaskProgressCutOffValue)
      .field("EraseTexture", &ScratchCardManager::EraseTexture)
      .field("EraseTextureScale", &ScratchCardManager::EraseTextureScale)
      .field("InputEnabled", &ScratchCardManager::InputEnabled)
      .field("Card", &ScratchCardManager::Card)
      .field("Mode", &ScratchCardManager::Mode)
      .field("Progress", &ScratchCardManager::Progress)
      .field("MeshCard", &ScratchCardManager::MeshCard)
      .field("SpriteCard", &ScratchCardManager::SpriteCard)
      .field("ImageCard", &ScratchCardManager::ImageCard)
      .field("MaskShader", &ScratchCardManager::MaskShader)
      .field("BrushShader", &ScratchCardManager::BrushShader)
      .field("MaskProgressShader", &ScratchCardManager::MaskProgressShader)
      .field("MaskProgressCutOffShader", &ScratchCardManager::MaskProgressCutOffShader)
      .op("SetSurfaceImage", &ScratchCardManager::SetSurfaceImage)
      .op("SetSurfaceTexture", &ScratchCardManager::SetSurfaceTexture)
      .op("SetEraseTexture", &ScratchCardManager::SetEraseTexture)
      .op("ResetScratchCard", &ScratchCardManager::ResetScratchCard);
}

// A null shader is reported with the field and object name, yet creation still goes ahead with it.
std::shared_ptr<pel::Material> ScratchCardManager::makeMaterial(const std::shared_ptr<pel::Shader>& shader,
                                                                const char* field) {
  if (!shader) pel::log::error(pel::engine_log::kManagerShaderMissing, std::string(field) + " on " + object().name());
  return pel::Material::create(shader);
}

void ScratchCardManager::onCreated() {
  if (!Card) {
    pel::log::error("ScratchCard is null!");
    return;
  }
  if (!Card->MainCamera) Card->MainCamera = MainCamera ? MainCamera : pel::Camera::main();
  if (!Card->ScratchSurface) {
    Card->ScratchSurface = makeMaterial(MaskShader, "MaskShader");
    // Set only on a material made here; without a sprite the main texture is null.
    Card->ScratchSurface->setMainTexture(ScratchSurfaceSprite ? ScratchSurfaceSprite->texture() : nullptr);
  }
  if (!Card->Eraser) {
    // Kept in eraserMaterial as well as on the card, because SetEraseTexture() changes the brush
    // only through that member.
    eraserMaterial = makeMaterial(BrushShader, "BrushShader");
    eraserMaterial->setMainTexture(EraseTexture);
    Card->Eraser = eraserMaterial;
  }
  Card->BrushScale = EraseTextureScale;
  // Must follow the Eraser set-up: SetMode() writes its blend value into Eraser only when there is
  // one.
  Card->SetMode(Mode);
  if (!Card->Progress)
    Card->Progress = ScratchSurfaceSpriteHasAlpha ? makeMaterial(MaskProgressCutOffShader, "MaskProgressCutOffShader")
                                                  : makeMaterial(MaskProgressShader, "MaskProgressShader");
  present();
}

void ScratchCardManager::present() {
  pel::Object* shown = nullptr;
  pel::Object* hidden[2] = {nullptr, nullptr};
  // Example: SpriteSurface (1) shows SpriteCard and hides MeshCard and ImageCard. A value outside
  // the enum returns before any object is touched.
  switch (RenderType) {
    case ScratchCardRenderType::MeshSurface: shown = MeshCard, hidden[0] = SpriteCard, hidden[1] = ImageCard; break;
    case ScratchCardRenderType::SpriteSurface: shown = SpriteCard, hidden[0] = MeshCard, hidden[1] = ImageCard; break;
    case ScratchCardRenderType::CanvasSurface: shown = ImageCard, hidden[0] = MeshCard, hidden[1] = SpriteCard; break;
    default: return;
  }
  // Hiding comes before showing, so an object assigned to two of the card fields still ends up
  // active.
  for (pel::Object* other : hidden)
    if (other) other->setActive(false);
  // By now the alternatives are hidden, and Surface keeps its earlier value. CanvasSurface without
  // an ImageCard logs "2 on" and the object's name.
  if (!shown) {
    pel::log::error(pel::engine_log::kManagerWithoutSurface,
                    std::to_string(static_cast<int>(RenderType)) + " on " + object().name());
    return;
  }
  shown->setActive(true);
  Card->Surface = &shown->transform();
  // The surface must show the card's surface material, whether this manager
  // made it or the card came with it.
  const std::shared_ptr<pel::Material>& material = Card->ScratchSurface;
  switch (RenderType) {
    case ScratchCardRenderType::MeshSurface:
      // A mesh gets no sprite; its picture comes from the material's main texture.
      if (auto* renderer = shown->getComponent<pel::Renderer>())
        renderer->setMaterial(material);
      else
        missingPart("Renderer", *shown);
      break;
    case ScratchCardRenderType::SpriteSurface:
      if (auto* sprite = shown->getComponent<pel::SpriteRenderer>()) {
        sprite->setSprite(ScratchSurfaceSprite);
        sprite->setMaterial(material);
      } else {
        missingPart("SpriteRenderer", *shown);
      }
      break;
    case ScratchCardRenderType::CanvasSurface:
      if (auto* image = shown->getComponent<pel::Image>()) {
        image->sprite = ScratchSurfaceSprite;
        image->material = material;
      } else {
        missingPart("Image", *shown);
      }
      break;
  }
}

void ScratchCardManager::SetSurfaceImage(std::shared_ptr<pel::Texture> texture) {
  if (Card) Card->SetScratchTexture(std::move(texture));
}

void ScratchCardManager::SetSurfaceTexture(std::shared_ptr<pel::Texture> texture) {
  // The mask and the progress source stay as they are, so what has been scratched remains
  // scratched under the new picture.
  if (Card && Card->ScratchSurface) Card->ScratchSurface->setMainTexture(std::move(texture));
}

void ScratchCardManager::SetEraseTexture(std::shared_ptr<pel::Texture> texture) {
  // A brush material the card brought along is not this manager's to change.
  if (eraserMaterial) eraserMaterial->setMainTexture(std::move(texture));
}

void ScratchCardManager::SetLineWeights(std::shared_ptr<pel::Texture> weights) {
  // Needs the progress material, so weights passed before onCreated() are dropped silently unless
  // the card brought its own. They belong to that material and have to be set again if it is
  // replaced.
  if (Card && Card->Progress) Card->Progress->setTexture(EraseProgress::LineWeightTexProperty, std::move(weights));
}

void ScratchCardManager::ResetScratchCard() {
  if (Card) Card->ResetRenderTarget();
}
