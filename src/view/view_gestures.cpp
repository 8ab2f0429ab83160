#include "view/view_gestures.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace pel {
namespace {

glm::vec2 worldAt(const Camera& camera, glm::vec2 screen) {
  const glm::vec3 w = camera.screenToWorldPoint(glm::vec3(screen, 0.0f));
  return {w.x, w.y};
}

// `next` kept within the limit, or no further out than `current` already is.
float limited(float current, float next, float limit) {
  // With limit 11, a camera at 5 asked for 14 stops at 11; one already at 13 may go to 12 but not
  // to 14.
  return std::clamp(next, std::min(-limit, current), std::max(limit, current));
}

// Moves the camera by a world offset, within the pan limit.
void shiftBy(Transform& transform, glm::vec2 offset, const ViewBounds& bounds) {
  glm::vec3 p = transform.position();
  p.x = limited(p.x, p.x + offset.x, bounds.panLimit);
  p.y = limited(p.y, p.y + offset.y, bounds.panLimit);
  transform.setPosition(p);
}

// The centre of a view of half-extent `half` along one axis, kept so that
// the smaller of view and picture [lo, hi] overlaps the other by at least
// half of itself.
float keptCentre(float centre, float half, float lo, float hi) {
  const float keep = std::min(half, (hi - lo) * 0.5f);
  return std::clamp(centre, lo + keep - half, hi - keep + half);
}

}  // namespace

void keepInView(const Camera& camera, Transform& transform, const Bounds& picture) {
  if (!camera.orthographic || picture.size.x <= 0.0f || picture.size.y <= 0.0f) return;
  const float halfHeight = camera.orthographicSize;
  const float halfWidth = halfHeight * camera.aspect();
  const glm::vec3 lo = picture.min(), hi = picture.max();
  glm::vec3 p = transform.position();
  p.x = keptCentre(p.x, halfWidth, lo.x, hi.x);
  p.y = keptCentre(p.y, halfHeight, lo.y, hi.y);
  transform.setPosition(p);
}

void dragView(Camera& camera, Transform& transform, glm::vec2 from, glm::vec2 to, const ViewBounds& bounds) {
  shiftBy(transform, worldAt(camera, from) - worldAt(camera, to), bounds);
}

void pinchView(Camera& camera, Transform& transform, glm::vec2 fromA, glm::vec2 fromB, glm::vec2 toA, glm::vec2 toB,
               const ViewBounds& bounds) {
  const glm::vec2 fromMid = (fromA + fromB) * 0.5f;
  const glm::vec2 toMid = (toA + toB) * 0.5f;
  // Read before the size changes, because the final shift compares it with the new midpoint
  // converted at the new size.
  const glm::vec2 anchor = worldAt(camera, fromMid);
  const float fromDistance = glm::distance(fromA, fromB);
  const float toDistance = glm::distance(toA, toB);
  // A zero distance gives no usable ratio, so the gesture then only pans. Otherwise size 5 with
  // fingers going from 100 to 200 pixels apart becomes 2.5.
  if (fromDistance > 0.0f && toDistance > 0.0f) {
    const float size = camera.orthographicSize * fromDistance / toDistance;
    camera.orthographicSize = std::clamp(size, bounds.minSize, bounds.maxSize);
  }
  shiftBy(transform, anchor - worldAt(camera, toMid), bounds);
}

}  // namespace pel
