// Image: a UI element that shows a sprite (or a plain colour without one).
//
// The sprite is drawn over the element's rectangle by its drawing type
// (image_mesh.h: simple, sliced, tiled, filled), tinted by `color`. Layouts
// name the sprite by resource path ("ui/button"); code may swap it at any
// time, and the next frame draws the new one.
#pragma once

#include <memory>

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image_mesh.h"

namespace pel {

// Its drawing settings are the fields of ImageShape, which layouts set by
// their names ("type", "fillAmount", ...).
class Image : public Graphic, public ImageShape {
 public:
  std::shared_ptr<Sprite> sprite;

  static void describe(TypeBuilder<Image>& t);

  // The drawing settings, as the geometry takes them.
  const ImageShape& shape() const { return *this; }
  void buildMesh(std::vector<UiVertex>& out) override;
  std::shared_ptr<Texture> mainTexture() override;
};

// The sprite's frame as image geometry takes it.
SpriteFrame frameOf(const Sprite& sprite);

}  // namespace pel
