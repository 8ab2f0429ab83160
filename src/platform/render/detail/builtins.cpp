/*
 * Makes the shared quad and the copy, sprite and mask materials on first use, then hands out the
 * same objects for as long as the graphics context stays the same. Each getter goes through
 * builtins(), which empties the whole cache when the context serial changes.
 */
#include "platform/render/detail/builtins.h"

#include <array>

#include "platform/render/detail/gl_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/storage/paths.h"

namespace pel::detail {
namespace {
struct Builtins {
  std::uint64_t context = 0;
  std::shared_ptr<Mesh> quad;
  std::shared_ptr<Material> copy;
  std::shared_ptr<Material> sprite;
  std::shared_ptr<Material> spriteMask;
};

// The committed shader file: in the resource roots, else in the built-in content folder.
std::shared_ptr<Shader> builtInShader(const std::string& name) {
  std::string file = Resources::find("shaders/" + name, {".glsl"});
  // front() needs at least one built-in root to exist.
  if (file.empty()) file = paths::builtInResourceRoots().front() + "/shaders/" + name + ".glsl";
  return Shader::fromFile(file);
}

Builtins& builtins() {
  static Builtins b;
  const std::uint64_t serial = currentContextSerial();
  // Drops only the cache's own references; callers still holding an old object keep it alive.
  // Without a context the serial is 0, so objects made then are dropped once a context with
  // another serial is current.
  if (b.context != serial) b = Builtins{serial, nullptr, nullptr, nullptr, nullptr};
  return b;
}
}  // namespace

std::shared_ptr<Material> copyMaterial() {
  Builtins& b = builtins();
  if (!b.copy) b.copy = Material::create(builtInShader("copy"));
  return b.copy;
}

std::shared_ptr<Material> spriteMaterial() {
  Builtins& b = builtins();
  if (!b.sprite) b.sprite = Material::create(builtInShader("sprite"));
  return b.sprite;
}

std::shared_ptr<Material> spriteMaskMaterial() {
  Builtins& b = builtins();
  if (!b.spriteMask) b.spriteMask = Material::create(builtInShader("sprite_mask"));
  return b.spriteMask;
}

}  // namespace pel::detail

namespace pel {

std::shared_ptr<Mesh> unitQuad() {
  detail::Builtins& b = detail::builtins();
  if (!b.quad) {
    b.quad = Mesh::create();
    const std::array<glm::vec3, 4> positions{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};
    const std::array<glm::vec2, 4> uvs{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    // White leaves the texture's colour unchanged in a shader that multiplies by vertex colour.
    const std::array<glm::vec4, 4> colors{{glm::vec4(1), glm::vec4(1), glm::vec4(1), glm::vec4(1)}};
    // Two counter-clockwise triangles sharing the diagonal from (0,0) to (1,1).
    const std::array<std::uint32_t, 6> indices{0, 1, 2, 2, 3, 0};
    b.quad->setVertices(positions);
    b.quad->setUVs(uvs);
    b.quad->setColors(colors);
    b.quad->setIndices(indices);
  }
  return b.quad;
}

}  // namespace pel
