/*
 * Builds a new quad on each call; the offset is the point of the quad that lands on the local
 * origin, so half the size centres it.
 */
#include "engine/mesh_generator.h"

#include <array>
#include <cstdint>

std::shared_ptr<pel::Mesh> MeshGenerator::GenerateQuad(glm::vec3 size, glm::vec3 offset) {
  // Size (2, 4, 0) with offset (1, 2, 0) puts the first vertex at (-1, 2, 0).
  const std::array<glm::vec3, 4> positions{{
      {-offset.x, size.y - offset.y, -offset.z},
      {size.x - offset.x, size.y - offset.y, -offset.z},
      {size.x - offset.x, -offset.y, -offset.z},
      {-offset.x, -offset.y, -offset.z},
  }};
  const std::array<glm::vec2, 4> uvs{{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
  const std::array<glm::vec4, 4> colors{{glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f)}};
  const std::array<std::uint32_t, 6> indices{0, 1, 2, 2, 3, 0};
  auto mesh = pel::Mesh::create();
  mesh->setVertices(positions);
  mesh->setUVs(uvs);
  mesh->setColors(colors);
  mesh->setIndices(indices);
  return mesh;
}
