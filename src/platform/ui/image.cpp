#include "platform/ui/image.h"

#include "platform/render/resource_fields.h"
#include "platform/ui/rect_transform.h"

namespace pel {

void Image::describe(TypeBuilder<Image>& t) {
  describeGraphic(t);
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
  const Texture* t = s.texture().get();
  return {glm::vec2(t ? static_cast<float>(t->width()) : 1.0f, t ? static_cast<float>(t->height()) : 1.0f), s.rect(),
          s.border(), s.pixelsPerUnit()};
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

std::shared_ptr<Texture> Image::mainTexture() { return sprite ? sprite->texture() : nullptr; }

}  // namespace pel
