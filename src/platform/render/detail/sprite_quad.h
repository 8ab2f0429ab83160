// Internal to platform/render: the quad a sprite is drawn with.
#pragma once

#include <glm/glm.hpp>

namespace pel {
class Mesh;
class Sprite;
}  // namespace pel

namespace pel::detail {

// Rewrites `mesh` as the sprite's quad in its own units (pivot at the
// origin, z = 0), with the sprite's texture coordinates and `color` at
// every corner.
void fillSpriteQuad(Mesh& mesh, const Sprite& sprite, const glm::vec4& color);

}  // namespace pel::detail
