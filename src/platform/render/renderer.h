// Renderer: the base of components that draw something of their object in
// the world (SpriteRenderer, MeshRenderer), as the cameras see it.
//
// Cameras draw the shown, enabled renderers of their screen that lie in their
// view, in the order camera.h gives (sorting groups, sortingOrder, distance,
// layout order). maskInteraction says whether sprite masks (sprite_mask.h)
// act on it: not at all (the default), drawn only inside the masks that
// reach its sorting order, or only outside them. The material is shared:
// the object that set it and the renderer hold the same one. Bounds are
// axis-aligned: local in the object's own units, world after its transform.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/render/command_list.h"
#include "platform/render/geometry.h"
#include "platform/render/material.h"
#include "platform/render/resource_fields.h"
#include "platform/runtime/component.h"
#include "platform/runtime/enum_values.h"
#include "platform/runtime/registry.h"

namespace pel {

enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };
template <>
struct EnumValues<SpriteMaskInteraction> {
  static constexpr SpriteMaskInteraction all[] = {SpriteMaskInteraction::None, SpriteMaskInteraction::VisibleInsideMask,
                                                  SpriteMaskInteraction::VisibleOutsideMask};
};

class Renderer : public Component {
 public:
  int sortingOrder = 0;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  const std::shared_ptr<Material>& material() const { return material_; }
  void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  // The box of what it draws, in the object's own units.
  virtual Bounds localBounds() const = 0;
  // The local box carried into the world by the object's transform.
  Bounds bounds() const;
  // Adds its draw commands (world placement included) to a camera's list,
  // using the target's stencil as `stencil` says.
  virtual void record(CommandList& list, StencilUse stencil = StencilUse::None) = 0;

 protected:
  // The layout fields every renderer has: "sortingOrder", "maskInteraction",
  // "material".
  template <class T>
  static void describeRenderer(TypeBuilder<T>& t) {
    t.field("sortingOrder", &Renderer::sortingOrder)
        .field("maskInteraction", &Renderer::maskInteraction)
        .property("material", &Renderer::setMaterial);
  }

 private:
  std::shared_ptr<Material> material_;
};

}  // namespace pel
