// SpriteRenderer (the sprite drawer): draws its object's sprite as a quad of
// the sprite's size in world units (pixels / pixelsPerUnit), the pivot at the
// object's origin, tinted by `color`.
//
// Without a material it draws with the built-in sprite material (alpha
// blended). The picture is the sprite's texture, unless the material has a
// "_MainTex" of its own, which then wins: a material that shows a picture
// through a mask keeps the picture it was given. Layout fields: "sprite"
// (resource path), "color", "sortingOrder", "maskInteraction", "material".
#pragma once

#include <memory>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace pel {

class SpriteRenderer : public Renderer {
 public:
  glm::vec4 color{1.0f};

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

  // The sprite's bounds; an empty box at the origin without a sprite.
  Bounds localBounds() const override;
  void record(CommandList& list, StencilUse stencil = StencilUse::None) override;

  static void describe(TypeBuilder<SpriteRenderer>& t);

 private:
  std::shared_ptr<Sprite> sprite_;
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Sprite> meshSprite_;  // what mesh_ was built for
  glm::vec4 meshColor_{-1.0f};
};

}  // namespace pel
