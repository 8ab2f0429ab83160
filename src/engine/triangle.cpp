/*
 * Weights each corner's texture coordinate by the signed area of the sub-triangle opposite that
 * corner, divided by the whole area; at v0 the weights are 1, 0, 0.
 */
#include "engine/triangle.h"

#include <glm/geometric.hpp>

Triangle::Triangle(glm::vec3 vertex0, glm::vec3 vertex1, glm::vec3 vertex2, glm::vec2 uvA, glm::vec2 uvB,
                   glm::vec2 uvC)
    : v0(vertex0), v1(vertex1), v2(vertex2), uv0(uvA), uv1(uvB), uv2(uvC) {}

glm::vec2 Triangle::GetUV(glm::vec3 point) const {
  const glm::vec3 a = glm::cross(v0 - v1, v0 - v2);
  const float area = glm::length(a);
  if (area == 0.0f) return glm::vec2(0.0f);  // degenerate triangle: no plane to map
  const glm::vec3 f0 = v0 - point, f1 = v1 - point, f2 = v2 - point;
  const glm::vec3 c[3] = {glm::cross(f1, f2), glm::cross(f2, f0), glm::cross(f0, f1)};
  float w[3];
  for (int i = 0; i < 3; ++i) {
    // A cross product pointing against the triangle's normal means the point lies beyond that
    // edge.
    const float sign = glm::dot(a, c[i]) >= 0.0f ? 1.0f : -1.0f;
    w[i] = glm::length(c[i]) / area * sign;
  }
  return uv0 * w[0] + uv1 * w[1] + uv2 * w[2];
}
