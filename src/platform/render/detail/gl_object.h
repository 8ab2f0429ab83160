// Internal to platform/render: one GL object name owned together with the
// context it was made in. Deleting happens only while that context is
// current; after the context is gone the name is simply forgotten.
#pragma once

#include <cstdint>
#include <utility>

namespace pel::detail {

enum class GlKind { Texture, Framebuffer, Renderbuffer, Buffer, VertexArray, Program };

// The serial of the current context, or 0 when none is current.
std::uint64_t currentContextSerial();

class GlObject {
 public:
  GlObject() = default;
  // Generates a new object of `kind` in the current context (0 when none).
  explicit GlObject(GlKind kind);
  // Takes ownership of an existing name (programs come from glCreateProgram).
  GlObject(GlKind kind, unsigned name);
  ~GlObject() { reset(); }
  GlObject(GlObject&& other) noexcept { *this = std::move(other); }
  GlObject& operator=(GlObject&& other) noexcept;
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;

  // The name, or 0 when empty or made in a context that is not current.
  unsigned name() const { return serial_ == currentContextSerial() ? name_ : 0; }
  explicit operator bool() const { return name() != 0; }
  // Deletes the object (when its context is current) and empties this.
  void reset();

 private:
  GlKind kind_ = GlKind::Texture;
  unsigned name_ = 0;
  std::uint64_t serial_ = 0;
};

}  // namespace pel::detail
