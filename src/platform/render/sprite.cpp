/*
 * Builds sprites along two routes that share settle(), which checks the rectangle and scale before
 * storing them. create() takes a finished texture, while deferred() stores a maker function and
 * adds the sprite to a file-wide list of weak pointers. texture() runs that maker on first use,
 * and prefetchDeferred() empties the list into one batch of paths for Resources. uvRect() and
 * bounds() need only the settled numbers, so they never trigger the making of a texture.
 */
#include "platform/render/sprite.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/readable_texture.h"
#include "platform/render/render_log.h"

namespace pel {

namespace {
// The deferred sprites whose texture is not made yet (main thread only).
std::vector<std::weak_ptr<Sprite>>& deferredSprites() {
  static std::vector<std::weak_ptr<Sprite>> sprites;
  return sprites;
}
}  // namespace

void Sprite::settle(glm::ivec2 textureSize, const Rect& rect, glm::vec2 pivot, float pixelsPerUnit,
                    glm::vec4 border) {
  const float w = static_cast<float>(textureSize.x), h = static_cast<float>(textureSize.y);
  Rect cut;
  cut.x = std::clamp(rect.x, 0.0f, w);
  // The far edges are clamped no lower than the near ones, so a size never goes negative: x = 100
  // in a 64 pixel wide texture gives cut.x = 64 and width 0.
  cut.y = std::clamp(rect.y, 0.0f, h);
  cut.width = std::clamp(rect.xMax(), cut.x, w) - cut.x;
  cut.height = std::clamp(rect.yMax(), cut.y, h) - cut.y;
  if (!(cut == rect))
    log::error(render_log::kSpriteRectOutside, "(" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " +
               std::to_string(rect.width) + ", " + std::to_string(rect.height) + ") in " +
               std::to_string(textureSize.x) + " x " + std::to_string(textureSize.y) + " texture");
  // Written as a negated test so that NaN also falls back to the default; bounds() divides by this
  // value.
  if (!(pixelsPerUnit > 0.0f)) {
    log::error(render_log::kSpritePixelsPerUnit, std::to_string(pixelsPerUnit));
    pixelsPerUnit = kDefaultPixelsPerUnit;
  }
  textureSize_ = textureSize;
  rect_ = cut;
  pivot_ = pivot;
  pixelsPerUnit_ = pixelsPerUnit;
  border_ = border;
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, const Rect& rect, glm::vec2 pivot,
                                       float pixelsPerUnit, glm::vec4 border) {
  if (!texture) {
    log::error(render_log::kSpriteWithoutTexture);
    return nullptr;
  }
  std::shared_ptr<Sprite> sprite(new Sprite());
  // Reads the size through texture, so it must come before the move below.
  sprite->settle({texture->width(), texture->height()}, rect, pivot, pixelsPerUnit, border);
  sprite->texture_ = std::move(texture);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::deferred(glm::ivec2 textureSize, std::string path,
                                         std::function<std::shared_ptr<Texture>()> makeTexture, const Rect& rect,
                                         glm::vec2 pivot, float pixelsPerUnit, glm::vec4 border) {
  std::shared_ptr<Sprite> sprite(new Sprite());
  sprite->settle(textureSize, rect, pivot, pixelsPerUnit, border);
  sprite->makeTexture_ = std::move(makeTexture);
  sprite->deferredPath_ = std::move(path);
  // Drops the entries of destroyed sprites, so the list does not keep growing between prefetches.
  std::erase_if(deferredSprites(), [](const std::weak_ptr<Sprite>& s) { return s.expired(); });
  deferredSprites().push_back(sprite);
  return sprite;
}

const std::shared_ptr<Texture>& Sprite::texture() const {
  if (makeTexture_) {
    const auto make = std::move(makeTexture_);
    // Cleared before the call, so the maker runs at most once, even if it fails or asks for this
    // texture again.
    makeTexture_ = nullptr;
    texture_ = make();
    if (!texture_) {
      auto white = ReadableTexture::create(1, 1);
      white->setPixel(0, 0, glm::vec4(1.0f));
      white->apply();
      texture_ = std::move(white);
    }
  }
  return texture_;
}

void Sprite::prefetchDeferred() {
  std::vector<std::string> paths;
  for (const std::weak_ptr<Sprite>& weak : deferredSprites())
    if (const std::shared_ptr<Sprite> sprite = weak.lock(); sprite && sprite->makeTexture_)
      paths.push_back(sprite->deferredPath_);
  // Sprites dropped here still make their texture on demand; a later call covers only those
  // deferred since.
  deferredSprites().clear();
  Resources::prefetch(paths);
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture) {
  if (!texture) return create(nullptr, {});
  const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return create(std::move(texture), whole);
}

Rect Sprite::uvRect() const {
  const float w = static_cast<float>(std::max(textureSize_.x, 1));
  const float h = static_cast<float>(std::max(textureSize_.y, 1));
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

Bounds Sprite::bounds() const {
  const glm::vec2 size = glm::vec2(rect_.width, rect_.height) / pixelsPerUnit_;
  // A 200 x 100 rectangle at 100 pixels per unit with pivot (0, 0) has size (2, 1) and centre (1,
  // 0.5).
  const glm::vec2 centre = (glm::vec2(0.5f) - pivot_) * size;
  return {glm::vec3(centre, 0.0f), glm::vec3(size, 0.0f)};
}

}  // namespace pel
