/*
 * Builds sprites from a texture and a pixel rectangle, and derives their texture coordinates and
 * local box. The short create() passes on to the full one, which corrects a bad rectangle or scale
 * after an error line; only a missing texture yields null. uvRect() and bounds() rely on those
 * corrections.
 */
#include "platform/render/sprite.h"

#include <algorithm>
#include <string>

#include "platform/render/render_log.h"

namespace pel {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, const Rect& rect, glm::vec2 pivot,
                                       float pixelsPerUnit, glm::vec4 border) {
  if (!texture) {
    log::error(render_log::kSpriteWithoutTexture);
    return nullptr;
  }
  std::shared_ptr<Sprite> sprite(new Sprite());
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  Rect cut;
  cut.x = std::clamp(rect.x, 0.0f, w);
  cut.y = std::clamp(rect.y, 0.0f, h);
  // The far edge is clamped no lower than the near one, so the size cannot go negative. With x 90
  // and width 20 on a texture 100 wide, width 10 remains.
  cut.width = std::clamp(rect.xMax(), cut.x, w) - cut.x;
  cut.height = std::clamp(rect.yMax(), cut.y, h) - cut.y;
  if (!(cut == rect))
    log::error(render_log::kSpriteRectOutside, "(" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " +
               std::to_string(rect.width) + ", " + std::to_string(rect.height) + ") in " +
               std::to_string(texture->width()) + " x " + std::to_string(texture->height()) + " texture");
  // Written as a negation so that NaN is replaced too.
  if (!(pixelsPerUnit > 0.0f)) {
    log::error(render_log::kSpritePixelsPerUnit, std::to_string(pixelsPerUnit));
    pixelsPerUnit = kDefaultPixelsPerUnit;
  }
  sprite->texture_ = std::move(texture);
  sprite->rect_ = cut;
  sprite->pivot_ = pivot;
  sprite->pixelsPerUnit_ = pixelsPerUnit;
  sprite->border_ = border;
  return sprite;
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture) {
  if (!texture) return create(nullptr, {});
  // The size is read before the pointer is moved away.
  const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return create(std::move(texture), whole);
}

Rect Sprite::uvRect() const {
  const float w = static_cast<float>(std::max(texture_->width(), 1));
  const float h = static_cast<float>(std::max(texture_->height(), 1));
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

Bounds Sprite::bounds() const {
  const glm::vec2 size = glm::vec2(rect_.width, rect_.height) / pixelsPerUnit_;
  // The pivot is a fraction of the size and sits at the local origin: pivot (0, 0) with size (2,
  // 2) puts the centre at (1, 1).
  const glm::vec2 centre = (glm::vec2(0.5f) - pivot_) * size;
  return {glm::vec3(centre, 0.0f), glm::vec3(size, 0.0f)};
}

}  // namespace pel
