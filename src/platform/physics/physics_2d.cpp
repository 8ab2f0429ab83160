/*
 * Casts a ray by testing every enabled box collider of the current scene and keeping the nearest
 * hit. A box that contains the origin counts at distance 0; otherwise the ray is intersected with
 * the box's four world-space edges.
 */
#include "platform/physics/physics_2d.h"

#include <array>
#include <cmath>

#include "platform/physics/box_collider_2d.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"

namespace pel::physics2d {
namespace {
float cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// The distance along the unit ray to its first meeting with the segment a-b,
// or a negative value when they do not meet.
float segmentHit(const glm::vec2& origin, const glm::vec2& dir, const glm::vec2& a, const glm::vec2& b) {
  // Solves origin + dir * t = a + edge * u. From (0, 0) along (1, 0) to the edge (2, -1)-(2, 1):
  // denominator 2, t = 4 / 2 = 2, u = 1 / 2, a hit halfway up the edge.
  const glm::vec2 edge = b - a;
  const float denominator = cross(dir, edge);
  if (denominator == 0.0f) return -1.0f;  // parallel: the neighbouring edges decide
  const glm::vec2 toA = a - origin;
  const float t = cross(toA, edge) / denominator;
  const float u = cross(toA, dir) / denominator;
  return (t >= 0.0f && u >= 0.0f && u <= 1.0f) ? t : -1.0f;
}
}  // namespace

RaycastHit2D raycast(const glm::vec2& origin, const glm::vec2& direction, float distance) {
  RaycastHit2D best;
  if (!Engine::exists() || !Engine::current().scene()) return best;
  const float length = glm::length(direction);
  // Written as a negation so that a NaN length counts as still too.
  const bool still = !(length > 0.0f) || !std::isfinite(length);
  const glm::vec2 dir = still ? glm::vec2(0.0f) : direction / length;
  for (BoxCollider2D* c : Engine::current().scene()->findAll<BoxCollider2D>()) {
    if (!c->enabled()) continue;
    if (c->overlapPoint(origin)) {
      // Replaces only a hit farther than 0, so the first collider containing the origin stays.
      if (!best || best.distance > 0.0f) best = {c, origin, 0.0f};
      continue;
    }
    if (still) continue;
    const std::array<glm::vec2, 4> corners = c->worldCorners();
    if (cross(corners[1] - corners[0], corners[3] - corners[0]) == 0.0f) continue;  // flat: holds nothing
    for (std::size_t i = 0; i < 4; ++i) {
      const float t = segmentHit(origin, dir, corners[i], corners[(i + 1) % 4]);
      if (t < 0.0f || t > distance) continue;
      // The strict comparison leaves a tie with the collider found earlier.
      if (!best || t < best.distance) best = {c, origin + dir * t, t};
    }
  }
  return best;
}

}  // namespace pel::physics2d
