// Material: a shader plus named properties (textures, floats, vectors) that
// are bound to the shader's uniforms of the same names at draw time.
//
// Materials are shared by reference (std::shared_ptr): the renderer showing a
// material and the code that changes it hold the same object. copy() makes an
// independent material with the same shader and property values. A property
// the shader does not declare is kept but has no effect; a declared property
// the material lacks draws as 0 (no texture for a sampler).
#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace pel {

class Material final : public Resource {
 public:
  // Name of the main texture property.
  static constexpr const char* kMainTex = "_MainTex";

  explicit Material(std::shared_ptr<Shader> shader = nullptr) : shader_(std::move(shader)) {}
  static std::shared_ptr<Material> create(std::shared_ptr<Shader> shader) {
    return std::make_shared<Material>(std::move(shader));
  }
  // An independent material with this one's shader and property values.
  std::shared_ptr<Material> copy() const { return std::make_shared<Material>(*this); }

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void setShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
  // Whether the shader declares the property.
  bool hasProperty(const std::string& name) const { return shader_ && shader_->hasProperty(name); }

  void setTexture(const std::string& name, std::shared_ptr<Texture> texture);
  // The texture set under `name`, or null.
  std::shared_ptr<Texture> texture(const std::string& name) const;
  std::shared_ptr<Texture> mainTexture() const { return texture(kMainTex); }
  void setMainTexture(std::shared_ptr<Texture> texture) { setTexture(kMainTex, std::move(texture)); }

  void setFloat(const std::string& name, float value) { floats_[name] = value; }
  // The float set under `name`, or 0.
  float getFloat(const std::string& name) const;
  void setVector(const std::string& name, const glm::vec4& value) { vectors_[name] = value; }
  // The vector set under `name`, or (0, 0, 0, 0).
  glm::vec4 getVector(const std::string& name) const;

  const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }
  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, glm::vec4>& vectors() const { return vectors_; }

 private:
  std::shared_ptr<Shader> shader_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, float> floats_;
  std::map<std::string, glm::vec4> vectors_;
};

}  // namespace pel
