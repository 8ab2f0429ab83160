#include "platform/render/sprite_renderer.h"

#include <array>

#include "platform/render/command_list.h"
#include "platform/render/detail/builtins.h"
#include "platform/runtime/transform.h"

namespace pel {

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
  describeRenderer(t);
  t.property("sprite", &SpriteRenderer::setSprite).field("color", &SpriteRenderer::color);
}

Bounds SpriteRenderer::localBounds() const { return sprite_ ? sprite_->bounds() : Bounds{}; }

void SpriteRenderer::rebuildMesh() {
  if (!mesh_) mesh_ = Mesh::create();
  const Bounds b = sprite_->bounds();
  const glm::vec3 lo = b.min(), hi = b.max();
  const Rect uv = sprite_->uvRect();
  const std::array<glm::vec3, 4> positions{{{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}}};
  const std::array<glm::vec2, 4> uvs{
      {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}}};
  const std::array<glm::vec4, 4> colors{{color, color, color, color}};
  const std::array<std::uint32_t, 6> indices{0, 1, 2, 2, 3, 0};
  mesh_->setVertices(positions);
  mesh_->setUVs(uvs);
  mesh_->setColors(colors);
  mesh_->setIndices(indices);
  meshSprite_ = sprite_;
  meshColor_ = color;
}

void SpriteRenderer::record(CommandList& list) {
  if (!sprite_) return;
  if (sprite_ != meshSprite_ || color != meshColor_) rebuildMesh();
  std::shared_ptr<Material> material = this->material() ? this->material() : detail::spriteMaterial();
  std::shared_ptr<Texture> picture = material->mainTexture() ? nullptr : sprite_->texture();
  list.drawMesh(mesh_, transform().localToWorld(), std::move(material), -1, std::move(picture));
}

}  // namespace pel
