/*
 * Answers which renderers a mask covers and records the draw that stamps its shape into the
 * stencil. The quad and material are made on the first recordStencil call and kept, and the quad
 * is refilled only when a different sprite is set.
 */
#include "platform/render/sprite_mask.h"

#include "platform/render/detail/builtins.h"
#include "platform/render/detail/sprite_quad.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/sorting_group.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"

namespace pel {

void SpriteMask::describe(TypeBuilder<SpriteMask>& t) {
  t.property("sprite", &SpriteMask::setSprite)
      .field("alphaCutoff", &SpriteMask::alphaCutoff)
      .field("isCustomRangeActive", &SpriteMask::isCustomRangeActive)
      .field("frontSortingOrder", &SpriteMask::frontSortingOrder)
      .field("backSortingOrder", &SpriteMask::backSortingOrder);
}

bool SpriteMask::reaches(const SortingGroup* group, int sortingOrder) const {
  if (SortingGroup::of(object()) != group) return false;
  // With back 2 and front 5, orders 3, 4 and 5 match but 2 does not. Equal values, as in the
  // defaults, match nothing once the custom range is on.
  return !isCustomRangeActive || (sortingOrder > backSortingOrder && sortingOrder <= frontSortingOrder);
}

Bounds SpriteMask::bounds() const {
  return sprite_ ? sprite_->bounds().transformed(transform().localToWorld()) : Bounds{};
}

void SpriteMask::recordStencil(CommandList& list) {
  if (!sprite_) return;
  if (!mesh_) mesh_ = Mesh::create();
  if (sprite_ != meshSprite_) {
    detail::fillSpriteQuad(*mesh_, *sprite_, glm::vec4(1.0f));
    meshSprite_ = sprite_;
  }
  // Each mask keeps its own material, so the list sees this mask's cut-off.
  if (!material_) material_ = detail::spriteMaskMaterial()->copy();
  // Set on every call because alphaCutoff is a public field that can change between draws.
  material_->setFloat("_Cutoff", alphaCutoff);
  list.drawMesh(mesh_, transform().localToWorld(), material_, -1, sprite_->texture(), StencilUse::WriteMask);
}

}  // namespace pel
