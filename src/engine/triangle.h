// Triangle: three points in space with texture coordinates, and the mapping
// of any point of the triangle's plane to the texture coordinate that signed
// barycentric interpolation gives it. Points outside the triangle get negative
// weights, so the mapping extends linearly over the whole plane. The card uses
// it to map a point of its surface (local space) to picture coordinates.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class Triangle {
 public:
  Triangle() = default;
  Triangle(glm::vec3 vertex0, glm::vec3 vertex1, glm::vec3 vertex2, glm::vec2 uv0, glm::vec2 uv1, glm::vec2 uv2);

  // The texture coordinate of `point` (a point in the triangle's plane).
  glm::vec2 GetUV(glm::vec3 point) const;

  glm::vec3 v0{0.0f}, v1{0.0f}, v2{0.0f};
  glm::vec2 uv0{0.0f}, uv1{0.0f}, uv2{0.0f};
};
