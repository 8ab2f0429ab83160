/*
 * Hands an image's rectangle, sprite frame, drawing settings and colour to buildImageQuads, which
 * does the geometry.
 */
#include "platform/ui/image.h"

#include "platform/render/resource_fields.h"
#include "platform/ui/rect_transform.h"

namespace pel {

void Image::describe(TypeBuilder<Image>& t) {
  describeGraphic(t);
  // These fields, apart from sprite, are inherited from ImageShape, so what a layout sets is what
  // shape() passes on.
  t.field("sprite", &Image::sprite)
      .field("type", &Image::type)
      .field("preserveAspect", &Image::preserveAspect)
      .field("fillCenter", &Image::fillCenter)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillAmount", &Image::fillAmount)
      .field("fillClockwise", &Image::fillClockwise)
      .field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

SpriteFrame frameOf(const Sprite& s) {
  // The size without the texture: a deferred sprite's is made when it is drawn.
  const glm::ivec2 size = s.textureSize();
  // A texture side of 0 or less is given as 1, so the frame never carries an empty texture size.
  return {glm::vec2(size.x > 0 ? static_cast<float>(size.x) : 1.0f, size.y > 0 ? static_cast<float>(size.y) : 1.0f),
          s.rect(), s.border(), s.pixelsPerUnit()};
}

void Image::buildMesh(std::vector<UiVertex>& out) {
  RectTransform* rect = rectTransform();
  if (!rect) return;
  if (sprite) {
    const SpriteFrame frame = frameOf(*sprite);
    buildImageQuads(rect->rect(), &frame, shape(), color, out);
  } else {
    buildImageQuads(rect->rect(), nullptr, shape(), color, out);
  }
}

// Null without a sprite, matching the null frame in buildMesh: the quads then show the plain
// colour.
std::shared_ptr<Texture> Image::mainTexture() { return sprite ? sprite->texture() : nullptr; }

}  // namespace pel
