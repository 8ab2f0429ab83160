/*
 * Splits the corners into one array per attribute and uploads them with an index list. Corners
 * must come in complete groups of four, in order around the quad.
 */
#include "platform/ui/ui_mesh.h"

#include <cstdint>

namespace pel {

void fillUiMesh(Mesh& mesh, const std::vector<UiVertex>& quads) {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;
  std::vector<std::uint32_t> indices;
  positions.reserve(quads.size());
  uvs.reserve(quads.size());
  colors.reserve(quads.size());
  indices.reserve(quads.size() / 4 * 6);
  for (const UiVertex& v : quads) {
    positions.push_back(v.position);
    uvs.push_back(v.uv);
    colors.push_back(v.color);
  }
  // Both triangles share the diagonal from corner 0 to 2; quad 1 becomes 4, 5, 6 and 4, 6, 7.
  for (std::uint32_t q = 0; q < quads.size() / 4; ++q)
    for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + corner);
  mesh.clear();
  mesh.setVertices(positions);
  mesh.setUVs(uvs);
  mesh.setColors(colors);
  mesh.setIndices(indices);
}

}  // namespace pel
