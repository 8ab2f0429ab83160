// ScratchCardManager: assembles a working ScratchCard from what its screen
// provides (cover sprite, brush texture, four shaders, three alternative
// surface objects) and offers the screen four operations on it.
//
// Created hook (before any screen-open hook, so before the card initialises):
//   no Card: the error line "ScratchCard is null!" and nothing else;
//   the card gets MainCamera (or the screen's main camera) when it has none;
//   a surface material from MaskShader (main texture = the cover's texture)
//   and a brush material from BrushShader (main texture = EraseTexture) when
//   the card has none of its own; BrushScale = EraseTextureScale; Mode (which
//   writes the blend value into the brush material); a progress material
//   from MaskProgressCutOffShader when ScratchSurfaceSpriteHasAlpha, else
//   MaskProgressShader, when the card has none;
//   the surface object of RenderType is shown, the others hidden, the card's
//   Surface set to it, and its part (renderer / sprite drawer / UI image) is
//   given the cover sprite and the card's surface material; a missing part
//   is one error line "Can't find <part> component on <object> object!".
// Operations: SetSurfaceImage (new cover picture, fresh card), SetSurfaceTexture
// (displayed picture only), SetEraseTexture (brush picture of the brush
// material the manager made), ResetScratchCard (a fresh mask), and
// SetLineWeights (the picture's line weights, which the progress measure
// weighs the drawing's share by; null for none; format in erase_progress.h).
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/scratch_enums.h"
#include "platform/render/material.h"
#include "platform/render/resource_fields.h"
#include "platform/render/shader.h"
#include "platform/render/sprite.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/enum_values.h"

namespace pel {
class Camera;
class Object;
}  // namespace pel
class EraseProgress;
class ScratchCard;

enum class ScratchCardRenderType : std::int32_t { MeshSurface = 0, SpriteSurface = 1, CanvasSurface = 2 };
template <>
struct pel::EnumValues<ScratchCardRenderType> {
  static constexpr ScratchCardRenderType all[] = {ScratchCardRenderType::MeshSurface, ScratchCardRenderType::SpriteSurface, ScratchCardRenderType::CanvasSurface};
};

class ScratchCardManager : public pel::Component {
 public:
  static void describe(pel::TypeBuilder<ScratchCardManager>& t);

  void onCreated() override;

  // Card.SetScratchTexture(texture): a re-initialised card with a new picture.
  void SetSurfaceImage(std::shared_ptr<pel::Texture> texture);
  // Only the picture the surface material draws changes.
  void SetSurfaceTexture(std::shared_ptr<pel::Texture> texture);
  // The brush picture of the brush material this manager made.
  void SetEraseTexture(std::shared_ptr<pel::Texture> texture);
  // Card.ResetRenderTarget(): a new mask, cleared at the next frame pass.
  void ResetScratchCard();
  // The line weight picture of the card's progress material (null: none, the
  // drawing's share is then the whole card's).
  void SetLineWeights(std::shared_ptr<pel::Texture> weights);

  pel::Camera* MainCamera = nullptr;
  ScratchCardRenderType RenderType = ScratchCardRenderType::MeshSurface;
  std::shared_ptr<pel::Sprite> ScratchSurfaceSprite;
  bool ScratchSurfaceSpriteHasAlpha = false;
  float MaskProgressCutOffValue = 0.33f;
  std::shared_ptr<pel::Texture> EraseTexture;
  glm::vec2 EraseTextureScale{1.0f, 1.0f};
  bool InputEnabled = true;
  ScratchCard* Card = nullptr;
  ScratchMode Mode = ScratchMode::Erase;
  EraseProgress* Progress = nullptr;
  pel::Object* MeshCard = nullptr;
  pel::Object* SpriteCard = nullptr;
  pel::Object* ImageCard = nullptr;
  std::shared_ptr<pel::Shader> MaskShader;
  std::shared_ptr<pel::Shader> BrushShader;
  std::shared_ptr<pel::Shader> MaskProgressShader;
  std::shared_ptr<pel::Shader> MaskProgressCutOffShader;
  std::shared_ptr<pel::Material> eraserMaterial;

 private:
  std::shared_ptr<pel::Material> makeMaterial(const std::shared_ptr<pel::Shader>& shader, const char* field);
  void present();
};
