/*
 * Turns shader text into linked GL programs, one per pass, along with the uniform slots and
 * property names they expose. fromFile() feeds fromSource(), which runs build(); that parses the
 * text, compiles and links each pass, then has collectUniforms() query the program. build() fills
 * the shader's passes and properties as it goes and may stop halfway, so fromSource() empties both
 * on failure. The names are sorted at the end, which hasProperty() relies on.
 */
#include "platform/render/shader.h"

#include <algorithm>

#include "platform/render/render_log.h"
#include "platform/render/detail/gles.h"
#include "platform/render/graphics_context.h"
#include "platform/render/shader_source.h"
#include "platform/storage/files.h"

namespace pel {
namespace {
constexpr std::string_view kTexelSizeSuffix = "_TexelSize";

// The driver's log as one line: line breaks become " | ".
std::string oneLine(std::string text) {
  // Trimming comes first so that a final newline leaves no trailing separator: "a\r\nb\n" gives "a
  // | b". The NUL that GL writes at the end goes too.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\0'))
    text.pop_back();
  std::string out;
  for (char c : text) {
    if (c == '\n') out += " | ";
    else if (c != '\r') out += c;
  }
  return out;
}

std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating NUL and is 0 when there is no log; the minimum of 1
  // keeps the buffer non-empty.
  std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  return oneLine(text);
}

std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetProgramInfoLog(program, length, nullptr, text.data());
  return oneLine(text);
}

// Compiles one stage; 0 and `error` set on failure.
GLuint compileStage(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  // The log has to be fetched before the shader is deleted.
  error = shaderLog(shader);
  glDeleteShader(shader);
  return 0;
}

detail::UniformKind kindOf(GLenum type, bool& supported) {
  supported = true;
  switch (type) {
    case GL_FLOAT: return detail::UniformKind::Float;
    case GL_FLOAT_VEC2: return detail::UniformKind::Vec2;
    case GL_FLOAT_VEC3: return detail::UniformKind::Vec3;
    case GL_FLOAT_VEC4: return detail::UniformKind::Vec4;
    case GL_INT: return detail::UniformKind::Int;
    case GL_SAMPLER_2D: return detail::UniformKind::Texture;
    default: supported = false; return detail::UniformKind::Float;
  }
}

// Reads the material-fed uniforms of a linked program and assigns texture units.
void collectUniforms(detail::ShaderPass& pass, std::vector<std::string>& properties) {
  const GLuint program = pass.program.name();
  // glUniform1i below writes to the current program, so this one must be in use. It stays current
  // on return.
  glUseProgram(program);
  GLint count = 0, maxLength = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
  std::string buffer(static_cast<std::size_t>(std::max(maxLength, 1)), '\0');
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), maxLength, &length, &size, &type, buffer.data());
    const std::string name(buffer.data(), static_cast<std::size_t>(length));
    const GLint location = glGetUniformLocation(program, name.c_str());
    if (name == "pel_MatrixMVP") {
      pass.mvpLocation = location;
      continue;
    }
    bool supported = false;
    detail::UniformKind kind = kindOf(type, supported);
    // Arrays, uniforms without a location (such as block members) and built-in names get no slot
    // and are not listed as properties.
    if (!supported || size != 1 || location < 0 || name.rfind("pel_", 0) == 0 || name.rfind("gl_", 0) == 0)
      continue;
    detail::UniformSlot slot{name, location, kind, 0};
    if (kind == detail::UniformKind::Vec4 && name.size() > kTexelSizeSuffix.size() &&
        name.compare(name.size() - kTexelSizeSuffix.size(), kTexelSizeSuffix.size(), kTexelSizeSuffix) == 0) {
      // "_MainTex_TexelSize" becomes a TexelSize slot whose property is "_MainTex", and is not
      // listed as a property itself.
      slot.kind = detail::UniformKind::TexelSize;
      slot.property = name.substr(0, name.size() - kTexelSizeSuffix.size());
    } else {
      properties.push_back(name);
    }
    if (kind == detail::UniformKind::Texture) {
      // Units are handed out from 0 in each pass, so two samplers get 0 and 1. The program keeps
      // the value, so setting it once here is enough.
      slot.unit = unit++;
      glUniform1i(location, slot.unit);
    }
    pass.uniforms.push_back(std::move(slot));
  }
}
}  // namespace

std::shared_ptr<Shader> Shader::fromFile(const std::string& file) {
  std::string text;
  if (!files::readText(file, text)) {
    // An unreadable file still yields an object, with valid_ left false.
    std::shared_ptr<Shader> shader(new Shader());
    shader->name_ = file;
    log::error(render_log::kShaderUnreadable, file);
    return shader;
  }
  return fromSource(file, text);
}

std::shared_ptr<Shader> Shader::fromSource(const std::string& name, const std::string& text) {
  std::shared_ptr<Shader> shader(new Shader());
  shader->name_ = name;
  shader->valid_ = shader->build(text);
  if (!shader->valid_) {
    shader->passes_.clear();
    shader->properties_.clear();
  }
  return shader;
}

bool Shader::build(const std::string& text) {
  if (!GraphicsContext::current()) {
    log::error(render_log::kNoContext, "shader " + name_);
    return false;
  }
  ShaderSource source = parseShaderSource(text);
  if (!source.error.empty()) {
    log::error(render_log::kShaderMalformed, name_ + ": " + source.error);
    return false;
  }
  for (std::size_t i = 0; i < source.passes.size(); ++i) {
    const ShaderPassSource& ps = source.passes[i];
    const std::string where = name_ + " pass " + std::to_string(i) + ", ";
    std::string error;
    GLuint vertex = compileStage(GL_VERTEX_SHADER, ps.vertex, error);
    if (!vertex) {
      log::error(render_log::kShaderCompileFailed, where + "vertex stage: " + error);
      return false;
    }
    GLuint fragment = compileStage(GL_FRAGMENT_SHADER, ps.fragment, error);
    if (!fragment) {
      // The vertex shader is a bare GL name with no owner, so this path has to delete it by hand.
      glDeleteShader(vertex);
      log::error(render_log::kShaderCompileFailed, where + "fragment stage: " + error);
      return false;
    }
    detail::ShaderPass pass;
    pass.program = detail::GlObject(detail::GlKind::Program);
    const GLuint program = pass.program.name();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only flagged for deletion here; GL frees them along with the program,
    // so the link failure path below need not.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
      log::error(render_log::kShaderLinkFailed, where + programLog(program));
      return false;
    }
    pass.blend = ps.blend;
    // The blend property is listed even when no uniform carries its name, so that hasProperty()
    // finds it.
    if (!pass.blend.opProperty.empty()) properties_.push_back(pass.blend.opProperty);
    collectUniforms(pass, properties_);
    passes_.push_back(std::move(pass));
  }
  // Passes can declare the same name, and unique() removes only neighbours, so sorting must come
  // first. Two passes using "_MainTex" leave one entry.
  std::sort(properties_.begin(), properties_.end());
  properties_.erase(std::unique(properties_.begin(), properties_.end()), properties_.end());
  return true;
}

bool Shader::hasProperty(std::string_view property) const {
  // Comparing string_views avoids building a std::string for the lookup. The order must stay the
  // one build() sorted by.
  return std::binary_search(properties_.begin(), properties_.end(), property,
                            [](std::string_view a, std::string_view b) { return a < b; });
}

}  // namespace pel
