/*
 * Turns a sprite's bounds and texture rectangle into four corners and two triangles, rewriting all
 * four arrays of the mesh so that their counts agree.
 */
#include "platform/render/detail/sprite_quad.h"

#include <array>
#include <cstdint>

#include "platform/render/mesh.h"
#include "platform/render/sprite.h"

namespace pel::detail {

void fillSpriteQuad(Mesh& mesh, const Sprite& sprite, const glm::vec4& color) {
  const Bounds b = sprite.bounds();
  const glm::vec3 lo = b.min(), hi = b.max();
  const Rect uv = sprite.uvRect();
  const std::array<glm::vec3, 4> positions{{{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}}};
  const std::array<glm::vec2, 4> uvs{
      {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}}};
  const std::array<glm::vec4, 4> colors{{color, color, color, color}};
  // Corners run counter-clockwise from the bottom left; both triangles share the diagonal from 0
  // to 2.
  const std::array<std::uint32_t, 6> indices{0, 1, 2, 2, 3, 0};
  mesh.setVertices(positions);
  mesh.setUVs(uvs);
  mesh.setColors(colors);
  mesh.setIndices(indices);
}

}  // namespace pel::detail
