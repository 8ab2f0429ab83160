/*
 * Turns a mesh, a material and a matrix into GL draw calls on whatever framebuffer is bound.
 * drawMesh() binds the mesh once, then for each chosen pass selects the program, uploads the
 * uniforms from the material's properties, sets blending and draws. Program, textures and blending
 * are set again for every pass, so passes do not rely on what an earlier one left behind.
 */
#include "platform/render/detail/draw.h"

#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/detail/gles.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace pel::detail {
namespace {
GLenum glFactor(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
  }
  // Reached only by a value outside the enum, for instance one cast from an integer.
  return GL_ONE;
}

GLenum glEquation(BlendOp op) {
  switch (op) {
    case BlendOp::Add: return GL_FUNC_ADD;
    case BlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case BlendOp::ReverseSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOp::Min: return GL_MIN;
    case BlendOp::Max: return GL_MAX;
  }
  return GL_FUNC_ADD;
}

void applyBlend(const BlendState& blend, const Material& material) {
  if (!blend.enabled) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  // Colour and alpha have their own factors, but the single equation set below applies to both.
  glBlendFuncSeparate(glFactor(blend.src), glFactor(blend.dst), glFactor(blend.srcAlpha), glFactor(blend.dstAlpha));
  // A named property overrides the fixed operation and is read at draw time, so changing the
  // material changes the blending without touching the shader.
  const BlendOp op = blend.opProperty.empty() ? blend.op : blendOpFromValue(material.getFloat(blend.opProperty));
  glBlendEquation(glEquation(op));
}

const Texture* textureFor(const UniformSlot& slot, const Material& material, const Texture* mainTexture) {
  // The override applies only to the main texture slot; other slots still come from the material,
  // and one with no entry gives null.
  if (mainTexture && slot.property == Material::kMainTex) return mainTexture;
  auto it = material.textures().find(slot.property);
  return it == material.textures().end() ? nullptr : it->second.get();
}

void bindUniforms(const ShaderPass& pass, const Material& material, const Texture* mainTexture) {
  for (const UniformSlot& slot : pass.uniforms) {
    switch (slot.kind) {
      case UniformKind::Float: glUniform1f(slot.location, material.getFloat(slot.property)); break;
      case UniformKind::Int:
        // Properties are stored as floats, so rounding matters: 2.9999 becomes 3, where a plain
        // cast would give 2.
        glUniform1i(slot.location, static_cast<GLint>(std::lround(material.getFloat(slot.property))));
        break;
      case UniformKind::Vec2: {
        const glm::vec4 v = material.getVector(slot.property);
        glUniform2f(slot.location, v.x, v.y);
        break;
      }
      case UniformKind::Vec3: {
        const glm::vec4 v = material.getVector(slot.property);
        glUniform3f(slot.location, v.x, v.y, v.z);
        break;
      }
      case UniformKind::Vec4: glUniform4fv(slot.location, 1, glm::value_ptr(material.getVector(slot.property))); break;
      case UniformKind::Texture: {
        const Texture* t = textureFor(slot, material, mainTexture);
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot.unit));
        // Binding 0 when there is no texture keeps one left on this unit by an earlier draw from
        // being sampled.
        glBindTexture(GL_TEXTURE_2D, t ? t->nativeHandle() : 0);
        break;
      }
      case UniformKind::TexelSize: {
        const Texture* t = textureFor(slot, material, mainTexture);
        // A 256 by 128 texture gives (1/256, 1/128, 256, 128). The size check avoids dividing by
        // zero, and a missing texture gives four zeros.
        if (t && t->width() > 0 && t->height() > 0) {
          const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
          glUniform4f(slot.location, 1.0f / w, 1.0f / h, w, h);
        } else {
          glUniform4f(slot.location, 0, 0, 0, 0);
        }
        break;
      }
    }
  }
}
}  // namespace

void drawMesh(Mesh& mesh, const Material& material, const glm::mat4& mvp, int pass, const Texture* mainTexture) {
  const Shader* shader = material.shader().get();
  // The mesh is bound last, so nothing is bound for a material that cannot draw.
  if (!shader || !shader->valid() || !mesh.bindForDraw()) return;
  // With its array disabled, an attribute takes this constant for every vertex. The constant is
  // context state, so it is set on each draw: (0,0) for texture coordinates here, opaque white for
  // colour below.
  if (!mesh.drawsUVs()) glVertexAttrib2f(1, 0.0f, 0.0f);
  if (!mesh.drawsColors()) glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
  const auto& passes = shader->passes();
  for (int i = 0; i < static_cast<int>(passes.size()); ++i) {
    if (pass >= 0 && i != pass) continue;
    const ShaderPass& p = passes[static_cast<std::size_t>(i)];
    const GLuint program = p.program.name();
    if (!program) continue;
    glUseProgram(program);
    // A location of -1 means that the linked program has no such uniform in use.
    if (p.mvpLocation >= 0) glUniformMatrix4fv(p.mvpLocation, 1, GL_FALSE, glm::value_ptr(mvp));
    bindUniforms(p, material, mainTexture);
    applyBlend(p.blend, material);
    // The null pointer is an offset of 0 into the index buffer the mesh has bound, not an address.
    glDrawElements(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_INT, nullptr);
  }
}

}  // namespace pel::detail
