#include "platform/physics/box_collider_2d.h"

#include "platform/runtime/transform.h"

namespace pel {
namespace {
float cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }
}  // namespace

std::array<glm::vec2, 4> BoxCollider2D::worldCorners() const {
  const glm::vec2 half = size * 0.5f;
  const glm::vec2 local[4] = {offset + glm::vec2(-half.x, -half.y), offset + glm::vec2(half.x, -half.y),
                              offset + glm::vec2(half.x, half.y), offset + glm::vec2(-half.x, half.y)};
  std::array<glm::vec2, 4> world;
  for (int i = 0; i < 4; ++i) world[static_cast<std::size_t>(i)] = glm::vec2(transform().transformPoint({local[i], 0.0f}));
  return world;
}

bool BoxCollider2D::overlapPoint(const glm::vec2& point) const {
  const std::array<glm::vec2, 4> c = worldCorners();
  // Inside a convex quad: on the same side of every edge (either winding,
  // as a negative scale mirrors it); a flat box holds no point.
  bool anyPositive = false, anyNegative = false;
  for (std::size_t i = 0; i < 4; ++i) {
    const float side = cross(c[(i + 1) % 4] - c[i], point - c[i]);
    const float scale = 1e-6f * glm::length(c[(i + 1) % 4] - c[i]);
    if (side > scale) anyPositive = true;
    if (side < -scale) anyNegative = true;
  }
  const float area = cross(c[1] - c[0], c[3] - c[0]);
  return area != 0.0f && !(anyPositive && anyNegative);
}

}  // namespace pel
