/*
 * Derives world values from the local fields by walking up the parents on each call. Nothing is
 * cached, so a changed local field shows at the next query, and deeper objects cost more to ask.
 */
#include "platform/runtime/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/runtime/object.h"

namespace pel {

Transform* Transform::parent() const {
  Object* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::localMatrix() const {
  // A point is scaled first, then rotated, then moved: with scale 2, no rotation and position
  // (5,0,0), the point (1,0,0) lands at (7,0,0).
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 Transform::localToWorld() const {
  glm::mat4 m = localMatrix();
  for (const Transform* p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
  return m;
}

// Needs a nonzero scale on every axis up the chain, since a flattened matrix has no inverse.
glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

void Transform::setPosition(const glm::vec3& world) {
  const Transform* p = parent();
  // Under an unrotated parent at (10,0,0) with scale 2, world (14,0,0) is stored as local (2,0,0).
  localPosition = p ? p->inverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
  glm::quat q = localRotation;
  for (const Transform* p = parent(); p; p = p->parent()) q = p->localRotation * q;
  return q;
}

glm::vec3 Transform::lossyScale() const {
  // Multiplies per axis and ignores rotation, so it is not exact below a rotated child of an
  // unevenly scaled parent.
  glm::vec3 s = localScale;
  for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale;
  return s;
}

void Transform::setLocalEulerDegrees(const glm::vec3& degrees) {
  // Applied z, then x, then y, as usual for scene editors.
  const glm::vec3 r = glm::radians(degrees);
  localRotation = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                  glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}
// Uses rotation alone, so position and scale have no effect and the length is kept.
glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }

}  // namespace pel
