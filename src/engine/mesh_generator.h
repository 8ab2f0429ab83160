// MeshGenerator: builds the quad meshes the scratch engine draws with.
//
// GenerateQuad(size, offset) makes a new mesh of four white vertices,
// top-left, top-right, bottom-right, bottom-left, at (-offset.x ..
// size.x - offset.x) x (-offset.y .. size.y - offset.y) and z = -offset.z
// (size.z is not used), with texture coordinates (0, 1), (1, 1), (1, 0),
// (0, 0) and the two triangles 0, 1, 2 and 2, 3, 0.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "platform/render/mesh.h"

class MeshGenerator {
 public:
  static std::shared_ptr<pel::Mesh> GenerateQuad(glm::vec3 size, glm::vec3 offset);
};
