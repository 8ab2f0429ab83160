/*
 * Ties a GL name to the serial of the context it was made in, so that it is deleted only while
 * that same context is current. Construction stores both, moving hands both over, and reset()
 * compares serials before deleting.
 */
#include "platform/render/detail/gl_object.h"

#include "platform/render/detail/gles.h"
#include "platform/render/graphics_context.h"

namespace pel::detail {

std::uint64_t currentContextSerial() {
  GraphicsContext* context = GraphicsContext::current();
  return context ? context->serial() : 0;
}

GlObject::GlObject(GlKind kind) : kind_(kind), serial_(currentContextSerial()) {
  // Without a context no GL call may be made, so the object stays empty.
  if (!serial_) return;
  GLuint made = 0;
  switch (kind) {
    case GlKind::Texture: glGenTextures(1, &made); break;
    case GlKind::Framebuffer: glGenFramebuffers(1, &made); break;
    case GlKind::Renderbuffer: glGenRenderbuffers(1, &made); break;
    case GlKind::Buffer: glGenBuffers(1, &made); break;
    case GlKind::VertexArray: glGenVertexArrays(1, &made); break;
    case GlKind::Program: made = glCreateProgram(); break;
  }
  name_ = made;
}

GlObject::GlObject(GlKind kind, unsigned name) : kind_(kind), name_(name), serial_(currentContextSerial()) {}

GlObject& GlObject::operator=(GlObject&& other) noexcept {
  if (this != &other) {
    // Frees the name held so far, which would leak if it were simply overwritten.
    reset();
    kind_ = other.kind_;
    // Emptying the source leaves one owner, so the name cannot be deleted twice.
    name_ = std::exchange(other.name_, 0u);
    serial_ = std::exchange(other.serial_, 0u);
  }
  return *this;
}

void GlObject::reset() {
  // In another context the same number may name a different object, so there the name is only
  // forgotten.
  if (name_ && serial_ && serial_ == currentContextSerial()) {
    GLuint n = name_;
    switch (kind_) {
      case GlKind::Texture: glDeleteTextures(1, &n); break;
      case GlKind::Framebuffer: glDeleteFramebuffers(1, &n); break;
      case GlKind::Renderbuffer: glDeleteRenderbuffers(1, &n); break;
      case GlKind::Buffer: glDeleteBuffers(1, &n); break;
      case GlKind::VertexArray: glDeleteVertexArrays(1, &n); break;
      case GlKind::Program: glDeleteProgram(n); break;
    }
  }
  name_ = 0;
  serial_ = 0;
}

}  // namespace pel::detail
