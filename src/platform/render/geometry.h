// Plain geometry shared by cameras, sprites, meshes and renderers: an
// axis-aligned box, a rectangle, a ray and a plane. World units, y up.
#pragma once

#include <glm/glm.hpp>

namespace pel {

// Axis-aligned box given by its centre and full size.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};

  glm::vec3 extents() const { return size * 0.5f; }
  glm::vec3 min() const { return center - extents(); }
  glm::vec3 max() const { return center + extents(); }
  static Bounds fromMinMax(const glm::vec3& min, const glm::vec3& max) { return {(min + max) * 0.5f, max - min}; }
  // Whether the point lies inside or on the box.
  bool contains(const glm::vec3& p) const {
    const glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
  // The axis-aligned box around this box carried through `matrix`.
  Bounds transformed(const glm::mat4& matrix) const;
};

// Rectangle: x, y of its bottom-left corner, width and height.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool operator==(const Rect&) const = default;
};

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 pointAt(float distance) const { return origin + direction * distance; }
};

// The points p with dot(normal, p) + distance == 0.
struct Plane {
  glm::vec3 normal{0.0f, 0.0f, 1.0f};  // unit length
  float distance = 0.0f;

  Plane() = default;
  // The plane through `point` facing `normal` (normalised here).
  Plane(const glm::vec3& normal, const glm::vec3& point);
  // Intersects a ray with the plane. True when the ray meets it at a
  // distance >= 0 along the ray; `enter` then holds that distance. A ray
  // parallel to the plane gives false and enter 0; a plane behind the origin
  // gives false and the (negative) distance.
  bool raycast(const Ray& ray, float& enter) const;
};

}  // namespace pel
