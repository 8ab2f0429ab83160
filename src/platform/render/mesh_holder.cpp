/*
 * Builds the quad in local arrays and hands them to a new Mesh, either from the layout field or
 * from a direct call.
 */
#include "platform/render/mesh_holder.h"

#include <array>

namespace pel {

void MeshHolder::describe(TypeBuilder<MeshHolder>& t) { t.property("quadSize", &MeshHolder::setQuad); }

void MeshHolder::setQuad(glm::vec2 size) {
  const glm::vec2 h = size * 0.5f;
  const std::array<glm::vec3, 4> positions{{{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}}};
  const std::array<glm::vec2, 4> uvs{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  const std::array<glm::vec4, 4> colors{{glm::vec4(1), glm::vec4(1), glm::vec4(1), glm::vec4(1)}};
  // Both triangles run counter-clockwise and share the diagonal 0-2.
  const std::array<std::uint32_t, 6> indices{0, 1, 2, 2, 3, 0};
  // A new mesh each time leaves a mesh shared with other holders unchanged.
  mesh = Mesh::create();
  mesh->setVertices(positions);
  mesh->setUVs(uvs);
  mesh->setColors(colors);
  mesh->setIndices(indices);
}

}  // namespace pel
