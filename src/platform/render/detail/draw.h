// Internal to platform/render: drawing one mesh with a material.
#pragma once

#include <glm/glm.hpp>

namespace pel {
class Mesh;
class Material;
class Texture;
}  // namespace pel

namespace pel::detail {

// Draws `mesh` with every pass of `material` (only pass `pass` when >= 0)
// into the bound framebuffer. `mainTexture`, when given, stands in for the
// material's "_MainTex" without changing the material.
void drawMesh(Mesh& mesh, const Material& material, const glm::mat4& mvp, int pass, const Texture* mainTexture);

}  // namespace pel::detail
