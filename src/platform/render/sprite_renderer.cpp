/*
 * Draws a sprite as a quad that is cached between calls to record. The quad is rebuilt only when
 * the sprite or tint differs from the pair it was last filled with.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/render/command_list.h"
#include "platform/render/detail/builtins.h"
#include "platform/render/detail/sprite_quad.h"
#include "platform/runtime/transform.h"

namespace pel {

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
  describeRenderer(t);
  t.property("sprite", &SpriteRenderer::setSprite).field("color", &SpriteRenderer::color);
}

Bounds SpriteRenderer::localBounds() const { return sprite_ ? sprite_->bounds() : Bounds{}; }

void SpriteRenderer::record(CommandList& list, StencilUse stencil) {
  if (!sprite_) return;
  if (!mesh_) mesh_ = Mesh::create();
  // The tint is handed to the quad filler, so a colour change needs a refill just as a new sprite
  // does.
  if (sprite_ != meshSprite_ || color != meshColor_) {
    detail::fillSpriteQuad(*mesh_, *sprite_, color);
    meshSprite_ = sprite_;
    meshColor_ = color;
  }
  std::shared_ptr<Material> material = this->material() ? this->material() : detail::spriteMaterial();
  // A null picture here leaves the material's own main texture in effect.
  std::shared_ptr<Texture> picture = material->mainTexture() ? nullptr : sprite_->texture();
  list.drawMesh(mesh_, transform().localToWorld(), std::move(material), -1, std::move(picture), stencil);
}

}  // namespace pel
