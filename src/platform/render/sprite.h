// Sprite: a rectangle of a texture shown as a picture in the world.
//
// The rectangle is in texture pixels (origin bottom-left). The pivot is the
// sprite's origin as fractions of the rectangle (0.5, 0.5 = centre, the
// default); pixelsPerUnit (default 100) says how many texture pixels make one
// world unit. The nine-slice border (left, bottom, right, top, pixels) is
// kept for the UI to stretch sliced images by; it does not change bounds.
// Sprites loaded from the resource folder take these settings from the
// picture's import file (register_types.h); made in code, from create().
#pragma once

#include <memory>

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

  const std::shared_ptr<Texture>& texture() const { return texture_; }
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
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  glm::vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = kDefaultPixelsPerUnit;
  glm::vec4 border_{0.0f};
};

}  // namespace pel
