// SpriteMask: a sprite that decides where masked renderers show.
//
// The mask's sprite is placed like a SpriteRenderer's (pivot at its object's
// origin, the object's transform) but never drawn in colour. A renderer with
// maskInteraction VisibleInsideMask shows exactly where at least one mask
// that reaches it has a sprite alpha above its alphaCutoff; with
// VisibleOutsideMask exactly where none has. A renderer with
// VisibleInsideMask that no mask reaches shows nowhere.
//
// A mask reaches the renderers of its own nearest sorting group (or, with
// none, the renderers in no group) whose sortingOrder lies in its range: with
// isCustomRangeActive the orders above backSortingOrder up to and including
// frontSortingOrder, otherwise every order. Cameras draw masks onto the
// target's stencil (render targets get one when first needed). Layout fields:
// "sprite", "alphaCutoff", "isCustomRangeActive", "frontSortingOrder",
// "backSortingOrder".
#pragma once

#include <memory>

#include "platform/render/command_list.h"
#include "platform/render/geometry.h"
#include "platform/render/resource_fields.h"
#include "platform/render/sprite.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {

class Material;
class Mesh;
class SortingGroup;

class SpriteMask : public Component {
 public:
  float alphaCutoff = 0.2f;
  bool isCustomRangeActive = false;
  int frontSortingOrder = 0;
  int backSortingOrder = 0;

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

  // Whether it acts on a renderer of `sortingOrder` in the sorting group `group`.
  bool reaches(const SortingGroup* group, int sortingOrder) const;
  // The sprite's box carried into the world; empty without a sprite.
  Bounds bounds() const;
  // Adds the draw that marks its shape on the target's stencil.
  void recordStencil(CommandList& list);

  static void describe(TypeBuilder<SpriteMask>& t);

 private:
  std::shared_ptr<Sprite> sprite_;
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Sprite> meshSprite_;
  std::shared_ptr<Material> material_;
};

}  // namespace pel
