/*
 * Keeps each kind of property in its own map. The getters use find(), so asking for a missing name
 * adds no entry.
 */
#include "platform/render/material.h"

namespace pel {

void Material::setTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  // Null erases the entry, so textures() never holds a null pointer.
  if (texture) textures_[name] = std::move(texture);
  else textures_.erase(name);
}

std::shared_ptr<Texture> Material::texture(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

float Material::getFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

glm::vec4 Material::getVector(const std::string& name) const {
  auto it = vectors_.find(name);
  return it == vectors_.end() ? glm::vec4(0.0f) : it->second;
}

}  // namespace pel
