// Texture: a 2D picture on the GPU with its sampling settings.
//
// Textures are shared (std::shared_ptr): materials, sprites and the resource
// cache may hold the same one. ReadableTexture adds a CPU copy; RenderTarget
// is a texture that can be drawn into. A texture whose GPU side could not be
// made, or was released, stays a valid C++ object: valid() is false and it
// draws as "no texture" (samples read as black).
#pragma once

#include <cstdint>

#include "platform/render/detail/gl_object.h"
#include "platform/runtime/resources.h"

namespace pel {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture : public Resource {
 public:
  ~Texture() override = default;

  int width() const { return width_; }
  int height() const { return height_; }
  // Whether the GPU texture exists in the current context.
  bool valid() const { return static_cast<bool>(texture_); }
  // Whether pixels can be read on the CPU (ReadableTexture with its copy).
  virtual bool isReadable() const { return false; }

  FilterMode filterMode() const { return filter_; }
  void setFilterMode(FilterMode mode);
  WrapMode wrapMode() const { return wrap_; }
  void setWrapMode(WrapMode mode);

  // The GL texture name (0 when not valid); for platform code only.
  unsigned nativeHandle() const { return texture_.name(); }

 protected:
  Texture() = default;
  // Makes the GL texture if needed, binds it to unit 0 and applies the
  // sampling settings; false when there is no current context.
  bool bindForSetup();
  void setSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void dropGpu() { texture_.reset(); }

 private:
  void applySampling();

  detail::GlObject texture_;
  int width_ = 0;
  int height_ = 0;
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Clamp;
};

}  // namespace pel
