// 2D ray casts against the box colliders of the open screen.
//
// raycast(origin, direction, distance) follows the ray from `origin` along
// `direction` (any length; it is normalised) up to `distance` world units and
// returns the first collider it meets: the smallest distance along the ray,
// ties to the collider first in layout order. A ray that starts inside or on
// a collider hits it at distance 0 at the origin. A zero direction (what an
// orthographic camera's ray looking along z gives in the x-y plane) hits the
// first collider, in layout order, that contains the origin.
#pragma once

#include <limits>

#include <glm/glm.hpp>

namespace pel {

class BoxCollider2D;

struct RaycastHit2D {
  BoxCollider2D* collider = nullptr;  // null: nothing was hit
  glm::vec2 point{0.0f};
  float distance = 0.0f;
  explicit operator bool() const { return collider != nullptr; }
};

namespace physics2d {

RaycastHit2D raycast(const glm::vec2& origin, const glm::vec2& direction,
                     float distance = std::numeric_limits<float>::infinity());

}  // namespace physics2d
}  // namespace pel
