/*
 * Turns a screen point into one texel of the sprite and lets that texel's alpha decide the hit.
 * The image is cached at screen open, but each query reads its sprite again, so a swapped sprite
 * counts from the next query. A query leaves early with true when there is nothing to test
 * against, and with false when the point has no usable texel.
 */
#include "view/raycast_mask.h"

#include <cmath>

#include "platform/log/log.h"
#include "platform/render/readable_texture.h"
#include "platform/runtime/object.h"
#include "platform/ui/rect_transform.h"

namespace {
// One axis of the texture pixel under a local coordinate (from the
// rectangle's low edge), for sliced images.
float slicedAxis(float l, float size, float start, float extent, float low, float high) {
  // With size 100, start 0, extent 40 and borders of 10, l = 5 gives 5, l = 95 gives 35, and l =
  // 50 gives 10 + 40 / 80 * 20 = 20.
  if (l < low) return start + l;
  if (l > size - high) return start + extent - (size - l);
  const float middle = size - low - high;
  if (middle <= 0.0f) return start + low;
  return start + low + ((l - low) / middle) * (extent - low - high);
}

// A pixel index inside [0, size) by the texture's edge rule.
int byEdgeRule(int i, int size, pel::WrapMode wrap) {
  // C++ % keeps the dividend's sign, hence the second step: for size 8, i = -1 gives -1, then 7.
  if (wrap == pel::WrapMode::Repeat) return ((i % size) + size) % size;
  return i < 0 ? 0 : i >= size ? size - 1 : i;
}
}  // namespace

void RaycastMask::onScreenOpen() { _image = object().getComponent<pel::Image>(); }

bool RaycastMask::isValidHit(const glm::vec2& screenPoint, const pel::Camera* eventCamera) {
  if (!_image) return true;
  _sprite = _image->sprite;
  pel::RectTransform* rect = _image->rectTransform();
  if (!_sprite || !rect) return true;

  glm::vec2 local;
  if (!rect->screenPointToLocal(screenPoint, eventCamera, local)) return false;
  const pel::Rect m = rect->rect();
  const float lx = local.x + rect->pivot.x * m.width;
  const float ly = local.y + rect->pivot.y * m.height;
  const pel::Rect s = _sprite->rect();

  float x = 0.0f, y = 0.0f;
  if (_image->type == pel::ImageType::Sliced) {
    const glm::vec4 b = _sprite->border();
    x = slicedAxis(lx, m.width, s.x, s.width, b.x, b.z);
    y = slicedAxis(ly, m.height, s.y, s.height, b.y, b.w);
  } else {
    x = s.x + s.width * lx / m.width;
    y = s.y + s.height * ly / m.height;
  }

  auto* texture = dynamic_cast<pel::ReadableTexture*>(_sprite->texture().get());
  if (!texture || !texture->isReadable()) {
    pel::log::error(kNotReadable);
    destroySelf();
    return false;
  }
  // The negated comparisons also reject NaN, and the bound keeps the casts to int defined.
  if (texture->width() <= 0 || texture->height() <= 0 || !(std::abs(x) < 1e9f) || !(std::abs(y) < 1e9f))
    return false;
  const int tx = byEdgeRule(static_cast<int>(std::floor(x)), texture->width(), texture->wrapMode());
  const int ty = byEdgeRule(static_cast<int>(std::floor(y)), texture->height(), texture->wrapMode());
  return texture->getPixel(tx, ty).a > 0.0f;
}
