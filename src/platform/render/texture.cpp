/*
 * Creates the GL texture on first setup and keeps its GL sampling parameters in step with the
 * stored settings. Modes set before the texture exists are only stored, and bindForSetup applies
 * them later.
 */
#include "platform/render/texture.h"

#include "platform/render/detail/gles.h"

namespace pel {

void Texture::setFilterMode(FilterMode mode) {
  filter_ = mode;
  if (valid()) {
    glBindTexture(GL_TEXTURE_2D, texture_.name());
    applySampling();
  }
}

void Texture::setWrapMode(WrapMode mode) {
  wrap_ = mode;
  if (valid()) {
    glBindTexture(GL_TEXTURE_2D, texture_.name());
    applySampling();
  }
}

bool Texture::bindForSetup() {
  if (!texture_) {
    texture_ = detail::GlObject(detail::GlKind::Texture);
    if (!texture_) return false;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_.name());
  applySampling();
  return true;
}

// Acts on whatever texture is bound to the active unit, so callers bind first. Neither minifying
// filter uses mipmaps, so level 0 alone is enough.
void Texture::applySampling() {
  const GLint filter = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const GLint wrap = wrap_ == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace pel
