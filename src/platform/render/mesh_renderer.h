// MeshRenderer: draws the mesh of the MeshHolder on its object with its
// material, placed by the object's transform. Without a holder, a mesh or a
// material it draws nothing. Layout fields: "sortingOrder", "maskInteraction",
// "material".
#pragma once

#include "platform/render/mesh_holder.h"
#include "platform/render/renderer.h"

namespace pel {

class MeshRenderer : public Renderer {
 public:
  // The held mesh's bounds; an empty box at the origin without one.
  Bounds localBounds() const override;
  void record(CommandList& list, StencilUse stencil = StencilUse::None) override;

  static void describe(TypeBuilder<MeshRenderer>& t) { describeRenderer(t); }

 private:
  std::shared_ptr<Mesh> heldMesh() const;
};

}  // namespace pel
