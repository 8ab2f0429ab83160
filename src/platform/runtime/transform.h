// Scene node of a screen object: local position, rotation and scale under an
// optional parent, and the world matrices derived from them.
//
// The parent is the transform of the owning object's parent object, so the
// hierarchy of transforms is the hierarchy of objects. Rotations are unit
// quaternions; +z is forward, +y up, +x right (left-handed view as on phones:
// a camera looks along its forward direction).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pel {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(&owner) {}

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  Object& object() const { return *owner_; }
  // Transform of the parent object, or null at a root.
  Transform* parent() const;

  // Local translation * rotation * scale.
  glm::mat4 localMatrix() const;
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;

  glm::vec3 position() const;
  void setPosition(const glm::vec3& world);
  glm::quat rotation() const;
  // World scale as the product of the local scales up the hierarchy.
  glm::vec3 lossyScale() const;
  void setLocalEulerDegrees(const glm::vec3& degrees);

  glm::vec3 forward() const;
  glm::vec3 up() const;
  glm::vec3 right() const;

  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 transformDirection(const glm::vec3& local) const;

 private:
  friend class Object;
  Object* owner_;
};

}  // namespace pel
