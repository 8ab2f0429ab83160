// Shader: a GLSL ES program of one or more passes, made from a shader file
// (format in shader_source.h) and shared by the materials that use it.
//
// A shader knows the properties it declares: every uniform of its passes
// that the driver keeps (not counting the pel_ built-ins and the automatic
// "<texture>_TexelSize" vec4 of width/height reciprocals and sizes), plus
// the float property a pass takes its blend operation from.
//
// Making a shader never returns null. A file that cannot be read, a marker
// error, or a stage that fails to compile or link writes one error line
// naming the file and the driver's message, and the shader is not valid:
// it draws nothing and declares no property.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/blend.h"
#include "platform/render/detail/gl_object.h"
#include "platform/runtime/resources.h"

namespace pel {

namespace detail {
enum class UniformKind { Float, Vec2, Vec3, Vec4, Int, Texture, TexelSize };
// One material-fed uniform of a pass: for TexelSize, `property` names the texture.
struct UniformSlot {
  std::string property;
  int location = -1;
  UniformKind kind = UniformKind::Float;
  int unit = 0;  // texture unit of a Texture slot
};
struct ShaderPass {
  GlObject program;
  int mvpLocation = -1;
  std::vector<UniformSlot> uniforms;
  BlendState blend;
};
}  // namespace detail

class Shader final : public Resource {
 public:
  // Reads and builds a shader file; its path names it in error lines.
  static std::shared_ptr<Shader> fromFile(const std::string& file);
  // Builds a shader from text; `name` stands for the file in error lines.
  static std::shared_ptr<Shader> fromSource(const std::string& name, const std::string& text);

  const std::string& name() const { return name_; }
  bool valid() const { return valid_; }
  // Whether any pass declares the property (a uniform or the blend op source).
  bool hasProperty(std::string_view property) const;
  // Every declared property, sorted by name.
  const std::vector<std::string>& properties() const { return properties_; }
  int passCount() const { return static_cast<int>(passes_.size()); }
  // The built passes; for platform/render's drawing code.
  const std::vector<detail::ShaderPass>& passes() const { return passes_; }

 private:
  Shader() = default;
  bool build(const std::string& text);

  std::string name_;
  bool valid_ = false;
  std::vector<detail::ShaderPass> passes_;
  std::vector<std::string> properties_;
};

}  // namespace pel
