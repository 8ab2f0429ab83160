// Small drawing helpers shared by the render tests.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/render/command_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_target.h"

namespace render_test {

// Fills with the material's "_Color", blending as its "_BlendOpValue" says.
inline constexpr const char* kSolidBlendShader = R"(
#pragma blend One One
#pragma blendop [_BlendOpValue]
uniform vec4 _Color;
#pragma vertex
void main() { gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0); }
#pragma fragment
void main() { pel_FragColor = _Color; }
)";

// Writes the material's "_Color" without blending.
inline constexpr const char* kSolidShader = R"(
uniform vec4 _Color;
#pragma vertex
void main() { gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0); }
#pragma fragment
void main() { pel_FragColor = _Color; }
)";

// A quad from (x0, y0) to (x1, y1) at z = 0.
inline std::shared_ptr<pel::Mesh> quad(float x0, float y0, float x1, float y1) {
  auto mesh = pel::Mesh::create();
  const std::array<glm::vec3, 4> positions{{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}};
  const std::array<glm::vec2, 4> uvs{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  const std::array<std::uint32_t, 6> indices{0, 1, 2, 2, 3, 0};
  mesh->setVertices(positions);
  mesh->setUVs(uvs);
  mesh->setIndices(indices);
  return mesh;
}

inline std::shared_ptr<pel::Material> solidMaterial(const char* source, const glm::vec4& color) {
  auto material = pel::Material::create(pel::Shader::fromSource("test-solid", source));
  material->setVector("_Color", color);
  return material;
}

// Draws `mesh` with `material` into `target` under the unit-square projection.
inline void draw(const std::shared_ptr<pel::RenderTarget>& target, const std::shared_ptr<pel::Mesh>& mesh,
                 const std::shared_ptr<pel::Material>& material) {
  pel::CommandList list("test");
  list.setRenderTarget(target);
  list.drawMesh(mesh, glm::mat4(1.0f), material);
  list.execute();
}

inline void clear(const std::shared_ptr<pel::RenderTarget>& target, const glm::vec4& color) {
  pel::CommandList list("test");
  list.setRenderTarget(target);
  list.clearColor(color);
  list.execute();
}

}  // namespace render_test
