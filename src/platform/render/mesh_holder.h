// MeshHolder: the component that gives its object a mesh for a MeshRenderer
// on the same object to draw. The mesh is shared with whoever set it.
// Layout field "quadSize" ([width, height]) gives it a new quad of that size
// centred on the object's origin, texture coordinates 0..1, white.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {

class MeshHolder : public Component {
 public:
  std::shared_ptr<Mesh> mesh;

  // Replaces the mesh by a centred quad of `size` world units.
  void setQuad(glm::vec2 size);

  static void describe(TypeBuilder<MeshHolder>& t);
};

}  // namespace pel
