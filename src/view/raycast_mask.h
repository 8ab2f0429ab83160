// RaycastMask: a hit filter that lets a UI image take hits only where its
// sprite's pixel under the point is not fully transparent.
//
// On the object of an Image. When the screen opens it takes that image
// (_image); every query takes the image's current sprite afresh (_sprite).
// Query (screen point, event camera): the point in the rectangle's local
// space, moved to its bottom-left corner (lx, ly), maps to a texture pixel:
//   sliced images, with the sprite border L, B, R, T (pixels):
//     tx = s.x + lx                                         when lx < L
//          s.x + s.width - (mw - lx)                        when lx > mw - R
//          s.x + L + (lx - L) / (mw - L - R) * (s.width - L - R)  otherwise
//     and ty the same with ly, B, T, mh, s.y, s.height;
//   every other type: tx = s.x + s.width * lx / mw, ty = s.y + s.height * ly / mh;
// both rounded down (s the sprite's texture rectangle, mw x mh the element's
// size). The point is a hit when that pixel's alpha is above 0; a pixel past
// the texture's edge follows its wrap mode (clamped, or repeated). A texture
// without a CPU copy is the error line below, once: the filter removes
// itself and answers false, and the image takes hits over its whole
// rectangle from then on. Without an image or a sprite it lets every point
// through (the image is a plain rectangle); where the middle part of a
// sliced image has no width (mw = L + R), the middle maps to its first
// column.
#pragma once

#include <memory>

#include "platform/render/sprite.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/ui/hit_filter.h"
#include "platform/ui/image.h"

class RaycastMask : public pel::Component, public pel::HitFilter {
 public:
  static constexpr const char* kNotReadable =
      "Mask texture not readable, set your sprite to Texture Type 'Advanced' and check 'Read/Write Enabled'";

  void onScreenOpen() override;
  bool isValidHit(const glm::vec2& screenPoint, const pel::Camera* eventCamera) override;

 private:
  pel::Image* _image = nullptr;
  std::shared_ptr<pel::Sprite> _sprite;
};
