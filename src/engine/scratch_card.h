// ScratchCard: makes a picture shown in the scene (the surface object) a
// surface that touches and the mouse scratch away and paint back.
//
// The scratch state is the mask render target (owned): 0 = cover still there,
// 1 = scratched away, in the red channel (all four channels carry the same
// value); the surface material ("_MaskTex") shows the picture through it.
// Coordinates: screen pixels (origin bottom-left, y up); surface pixels of
// the surface picture (0..imageSize, origin bottom-left); mask coordinates
// (surface pixels / imageSize, the unit square).
//
// On screen open (Init()) the card finds its picture, bounds and surface
// parts and makes its input tracker, renderer, mask and mapping triangle.
// Once per frame number (never on frame 0) it polls input, clears the mask
// when asked and draws the frame's strokes (clearing IsScratched when there
// are none). Screen points map onto the surface flat (orthographic camera or
// overlay canvas) or by a ray onto the surface plane (perspective camera; a
// miss maps to (0, 0)). When it is destroyed the mask and the renderer's GPU
// objects are released.
//
// Mode writes "_BlendOpValue" of Eraser (0 add for Erase, 2 reverse subtract
// for Restore) when Eraser is set. GetScratchTexture() hands the caller an
// RGBA8 copy of the mask; SetScratchTexture / SetScratchTexture2 re-initialise
// the card and put a texture (stretched) into the mask, the first also as the
// new surface picture and progress source ("_SourceTex"); the second leaves
// both as they are. GetScratchPixels / SetScratchPixels do the same for plain
// pixels without a texture in between (saving and loading a scratch state).
// Set-up faults are error lines; nothing throws.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scratch_card_input.h"
#include "engine/scratch_card_renderer.h"
#include "engine/scratch_enums.h"
#include "engine/triangle.h"
#include "platform/render/material.h"
#include "platform/render/readable_texture.h"
#include "platform/render/render_target.h"
#include "platform/render/resource_fields.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {
class Camera;
class MeshHolder;
class RectTransform;
class Renderer;
class SpriteRenderer;
}  // namespace pel

class ScratchCard : public pel::Component {
 public:
  static constexpr const char* BlendOpShaderParam = "_BlendOpValue";
  static constexpr const char* SourceTexProperty = "_SourceTex";

  static void describe(pel::TypeBuilder<ScratchCard>& t);

  void onScreenOpen() override { Init(); }
  void onFrame() override;
  void onDestroyed() override;

  ScratchMode Mode() const { return _mode; }
  void SetMode(ScratchMode mode);
  bool IsScratching() const { return cardInput && cardInput->IsScratching(); }
  bool IsScratched() const { return cardRenderer && cardRenderer->IsScratched; }

  // Everything scratched away: the mask becomes (1, 1, 1, 1) now.
  void FillInstantly();
  // Cover complete again: the mask becomes (0, 0, 0, 0) now.
  void ClearInstantly();
  // The next frame pass clears the mask.
  void Clear();
  // A new mask render target, cleared at the next frame pass.
  void ResetRenderTarget();
  // One stamp at a surface position; IsScratched afterwards.
  void ScratchHole(glm::vec2 position);
  // Stamps along a line of surface positions; IsScratched afterwards.
  void ScratchLine(glm::vec2 startPosition, glm::vec2 endPosition);
  // Lines between these two are drawn together (see ScratchCardRenderer);
  // EndLines() draws what is left. Change the mode only outside them.
  void BeginLines();
  void EndLines();
  // An RGBA8 copy of the mask (the caller owns it).
  std::shared_ptr<pel::ReadableTexture> GetScratchTexture();
  // Re-initialises; `texture` becomes the mask content and the surface picture.
  void SetScratchTexture(std::shared_ptr<pel::Texture> texture);
  // Re-initialises; `texture` becomes the mask content.
  void SetScratchTexture2(std::shared_ptr<pel::Texture> texture);
  // The mask's pixels as 8-bit RGBA, bottom row first, read straight into
  // `rgba` (a save's way, without a texture in between); false after an
  // error line when there is no mask.
  bool GetScratchPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
  // SetScratchTexture2 with pixels (8-bit RGBA, bottom row first): pixels of
  // the mask's size go straight into it, others are stretched over it.
  void SetScratchPixels(std::span<const std::uint8_t> rgba, int width, int height);

  // Maps a screen position to a surface position (the OnScratch handler).
  glm::vec2 GetScratchPosition(glm::vec2 position);

  // Settings (the scene or ScratchCardManager fill them in).
  pel::Camera* MainCamera = nullptr;
  pel::Transform* Surface = nullptr;
  Quality RenderTargetQuality = Quality::High;
  std::shared_ptr<pel::Material> Eraser;
  std::shared_ptr<pel::Material> Progress;
  std::shared_ptr<pel::Material> ScratchSurface;
  std::shared_ptr<pel::RenderTarget> RenderTarget;
  glm::vec2 BrushScale{1.0f, 1.0f};
  bool InputEnabled = true;

  // Internal state.
  ScratchMode _mode = ScratchMode::Erase;
  std::unique_ptr<ScratchCardRenderer> cardRenderer;
  std::unique_ptr<ScratchCardInput> cardInput;
  Triangle triangle;
  pel::SpriteRenderer* surfaceSprite = nullptr;
  pel::MeshHolder* surfaceMesh = nullptr;
  pel::Renderer* surfaceRenderer = nullptr;
  pel::RectTransform* surfaceRect = nullptr;
  glm::vec2 boundsSize{0.0f};
  glm::vec2 imageSize{0.0f};
  bool isCanvasOverlay = false;
  bool isFirstFrame = true;
  std::int32_t lastFrameId = 0;

 private:
  void Init();
  void GetScratchBounds();
  void InitVariables();
  void InitTriangle();
  void LoadTexture(const std::shared_ptr<pel::Texture>& texture, bool asSurfacePicture);
  bool IsOrthographic() const;
  void MarkScratched();

  // Input handlers.
  void OnScratchStart();
  void OnScratchHole(glm::vec2 position);
  void OnScratchLine(glm::vec2 startPosition, glm::vec2 endPosition);
};
