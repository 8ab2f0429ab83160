/*
 * Looks the held mesh up again on each call, so a mesh swapped on the holder counts from the next
 * bounds query or recording.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/command_list.h"
#include "platform/runtime/object.h"

namespace pel {

// Null for a missing holder and for an unset mesh alike.
std::shared_ptr<Mesh> MeshRenderer::heldMesh() const {
  const MeshHolder* holder = object().getComponent<MeshHolder>();
  return holder ? holder->mesh : nullptr;
}

Bounds MeshRenderer::localBounds() const {
  std::shared_ptr<Mesh> mesh = heldMesh();
  return mesh ? mesh->bounds() : Bounds{};
}

void MeshRenderer::record(CommandList& list, StencilUse stencil) {
  std::shared_ptr<Mesh> mesh = heldMesh();
  if (!mesh || !material()) return;
  list.drawMesh(std::move(mesh), transform().localToWorld(), material(), -1, nullptr, stencil);
}

}  // namespace pel
