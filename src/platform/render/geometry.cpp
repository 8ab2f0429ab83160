/*
 * Carries boxes through matrices and meets rays with planes.
 */
#include "platform/render/geometry.h"

#include <cmath>

namespace pel {

Bounds Bounds::transformed(const glm::mat4& matrix) const {
  // The w component is dropped without a divide, so the matrix must be affine.
  const glm::vec3 c = glm::vec3(matrix * glm::vec4(center, 1.0f));
  const glm::vec3 e = extents();
  // Each world axis extent is the sum of the absolute contributions.
  glm::vec3 worldExtents(0.0f);
  for (int axis = 0; axis < 3; ++axis) worldExtents += glm::abs(glm::vec3(matrix[axis])) * e[axis];
  return {c, worldExtents * 2.0f};
}

Plane::Plane(const glm::vec3& n, const glm::vec3& point) : normal(glm::normalize(n)), distance(-glm::dot(normal, point)) {}

bool Plane::raycast(const Ray& ray, float& enter) const {
  const float along = glm::dot(ray.direction, normal);
  // From (0, 0, -5) along +z to the plane z = 0 facing +z, toPlane is 5 and along is 1, so enter
  // is 5.
  const float toPlane = -glm::dot(ray.origin, normal) - distance;
  if (std::abs(along) < 1e-12f) {
    enter = 0.0f;
    return false;
  }
  enter = toPlane / along;
  return enter >= 0.0f;
}

}  // namespace pel
