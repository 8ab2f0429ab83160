// Internal to platform/render: objects every drawing path shares, made once
// per graphics context from the committed shaders (content/shaders).
#pragma once

#include <memory>

namespace pel {
class Material;
}  // namespace pel

namespace pel::detail {

// Plain copy of "_MainTex", no blending (shaders/copy).
std::shared_ptr<Material> copyMaterial();
// Sprite drawing: "_MainTex" times vertex colour, alpha blended (shaders/sprite).
std::shared_ptr<Material> spriteMaterial();
// Sprite masks: survives where "_MainTex" alpha > "_Cutoff" (shaders/sprite_mask).
std::shared_ptr<Material> spriteMaskMaterial();

}  // namespace pel::detail
