// Sprite: a rectangle of a texture shown as a picture in the world.
//
// The rectangle is in texture pixels (origin bottom-left). The pivot is the
// sprite's origin as fractions of the rectangle (0.5, 0.5 = centre, the
// default); pixelsPerUnit (default 100) says how many texture pixels make one
// world unit. The nine-slice border (left, bottom, right, top, pixels) is
// kept for the UI to stretch sliced images by; it does not change bounds.
// Sprites loaded from the resource folder take these settings from the
// picture's import file (register_types.h); made in code, from create().
//
// A sprite loaded from the resource folder is deferred: its size and
// settings come from the picture's header and import file at once, its
// texture is made at its first need (texture(), on the main thread, as a
// draw asks for it), from the picture decoded on the workers if a prefetch
// started it, else decoded then. Whatever draws it waits for that, so a
// deferred sprite is never shown partly or late: only its decoding moves.
// A texture that cannot be made (its error lines written then) becomes a
// 1 x 1 white stand-in, so the sprite draws as its plain colour, as an
// image without a sprite does. prefetchDeferred() starts decoding every
// deferred sprite's picture that no one needed yet (the app calls it once
// the first frame is shown).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/geometry.h"
#include "platform/render/texture.h"

namespace pel {

class Sprite final : public Resource {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  // A sprite over `rect` of `texture`. A rectangle reaching outside the
  // texture is cut to it and a pixelsPerUnit <= 0 becomes the default, each
  // after an error line. Null only when `texture` is null (after an error line).
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, const Rect& rect,
                                        glm::vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = kDefaultPixelsPerUnit, glm::vec4 border = {});
  // A sprite over the whole texture with the default settings.
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture);
  // A deferred sprite over `rect` of a texture of `textureSize` that
  // `makeTexture` makes (null when it cannot) from resource `path`; the
  // settings are checked as create() checks them.
  static std::shared_ptr<Sprite> deferred(glm::ivec2 textureSize, std::string path,
                                          std::function<std::shared_ptr<Texture>()> makeTexture, const Rect& rect,
                                          glm::vec2 pivot, float pixelsPerUnit, glm::vec4 border);
  // Starts decoding, on the workers, the pictures of the deferred sprites
  // whose texture is not made yet.
  static void prefetchDeferred();

  // The texture; for a deferred sprite, made now if it is not yet.
  const std::shared_ptr<Texture>& texture() const;
  // The texture's size in pixels, known without making it.
  glm::ivec2 textureSize() const { return textureSize_; }
  // Whether the texture is still to be made.
  bool isDeferred() const { return static_cast<bool>(makeTexture_); }
  const Rect& rect() const { return rect_; }
  glm::vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  glm::vec4 border() const { return border_; }
  // The rectangle as texture coordinates (fractions of the texture size).
  Rect uvRect() const;
  // Its box in its own units: the rectangle divided by pixelsPerUnit, placed
  // so that the pivot is at the origin; zero depth.
  Bounds bounds() const;

 private:
  Sprite() = default;
  void settle(glm::ivec2 textureSize, const Rect& rect, glm::vec2 pivot, float pixelsPerUnit, glm::vec4 border);

  mutable std::shared_ptr<Texture> texture_;
  mutable std::function<std::shared_ptr<Texture>()> makeTexture_;
  std::string deferredPath_;
  glm::ivec2 textureSize_{0};
  Rect rect_;
  glm::vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = kDefaultPixelsPerUnit;
  glm::vec4 border_{0.0f};
};

}  // namespace pel
