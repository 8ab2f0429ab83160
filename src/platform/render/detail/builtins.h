// Internal to platform/render: objects every drawing path shares, made once
// per graphics context from the committed shaders (content/shaders).
#pragma once

#include <memory>

namespace pel {
class Material;
class Mesh;
}  // namespace pel

namespace pel::detail {

// The quad from (0, 0) to (1, 1) with texture coordinates 0..1, white.
std::shared_ptr<Mesh> unitQuad();
// Plain copy of "_MainTex", no blending (shaders/copy).
std::shared_ptr<Material> copyMaterial();
// Sprite drawing: "_MainTex" times vertex colour, alpha blended (shaders/sprite).
std::shared_ptr<Material> spriteMaterial();
// Sprite masks: survives where "_MainTex" alpha > "_Cutoff" (shaders/sprite_mask).
std::shared_ptr<Material> spriteMaskMaterial();

}  // namespace pel::detail
