/*
 * Copies a texture's pixels into a caller's vector, from the CPU copy when there is one and
 * otherwise by attaching the texture to a temporary framebuffer and reading that. The checks run
 * before any GL call, and a failed call leaves the vector as it was.
 */
#include "platform/render/texture_pixels.h"

#include <string>

#include "platform/render/render_log.h"
#include "platform/render/detail/gl_object.h"
#include "platform/render/detail/gles.h"
#include "platform/render/detail/read_back.h"
#include "platform/render/graphics_context.h"
#include "platform/render/readable_texture.h"

namespace pel {

bool texturePixels(const Texture& texture, std::vector<std::uint8_t>& rgba) {
  if (texture.isReadable()) {
    // The cast relies on isReadable() being true only for a ReadableTexture.
    rgba = static_cast<const ReadableTexture&>(texture).rgba8();
    return true;
  }
  if (!GraphicsContext::current()) {
    log::error(render_log::kNoContext, "texture pixels");
    return false;
  }
  if (!texture.valid()) {
    log::error(render_log::kTextureReadBackFailed, "the texture is not valid");
    return false;
  }
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  detail::GlObject framebuffer(detail::GlKind::Framebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.name());
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.nativeHandle(), 0);
  const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    // Sized only once the framebuffer is complete, at four bytes a pixel: 64 x 32 takes 8192
    // bytes.
    rgba.resize(static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4);
    detail::readFramebuffer(framebuffer.name(), 0, 0, texture.width(), texture.height(), rgba.data());
  }
  // Puts the caller's read framebuffer back on both outcomes, before the temporary one goes out of
  // scope.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete)
    log::error(render_log::kTextureReadBackFailed,
               std::to_string(texture.width()) + " x " + std::to_string(texture.height()) + ": not a readable format");
  return complete;
}

}  // namespace pel
