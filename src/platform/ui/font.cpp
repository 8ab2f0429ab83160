/*
 * Rasterises glyphs on demand into a pixel buffer in memory and uploads it when the atlas texture
 * is asked for. glyph() answers from its map or has the face rasterise, place() finds room in the
 * current row or a new one, and a full atlas is emptied by restartAtlas(). The dirty flag links
 * the two halves: new pixels set it, an upload clears it.
 */
#include "platform/ui/font.h"

#include <algorithm>

#include "platform/render/graphics_context.h"
#include "platform/render/readable_texture.h"
#include "platform/ui/ui_log.h"

namespace pel {
namespace {
// The gap keeps bilinear sampling at a glyph's edge from picking up its neighbour.
constexpr int kPadding = 1;
}  // namespace

std::shared_ptr<Font> Font::load(const std::string& file) {
  void* face = openFace(file);
  if (!face) {
    log::error(ui_log::kFontUnreadable, file);
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->face_ = face;
  font->pixels_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
  return font;
}

std::shared_ptr<Font> Font::defaultFont() {
  // A failed load is kept too: the null stays for the rest of the run and the file is not tried
  // again.
  static std::shared_ptr<Font> font = load(kDefaultFile);
  return font;
}

Font::~Font() {
  if (face_) closeFace();
}

void Font::restartAtlas() {
  glyphs_.clear();
  std::fill(pixels_.begin(), pixels_.end(), 0);
  penX_ = penY_ = kPadding;
  rowHeight_ = 0;
  dirty_ = true;
  // Every atlas rectangle handed out before is now stale; the changed generation is how a holder
  // can tell.
  ++generation_;
}

bool Font::place(int width, int height, int& x, int& y) {
  // Too large even for an empty atlas; the largest side that fits is 1022 pixels.
  if (width + 2 * kPadding > kAtlasSize || height + 2 * kPadding > kAtlasSize) return false;
  if (penX_ + width + kPadding > kAtlasSize) {
    penX_ = kPadding;
    penY_ += rowHeight_ + kPadding;
    rowHeight_ = 0;
  }
  if (penY_ + height + kPadding > kAtlasSize) return false;
  x = penX_;
  y = penY_;
  penX_ += width + kPadding;
  rowHeight_ = std::max(rowHeight_, height);
  return true;
}

const GlyphMetrics& Font::glyph(char32_t codePoint, int pixelSize) {
  const auto key = std::make_pair(codePoint, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  GlyphMetrics g;
  RasterGlyph raster;
  // A failure is stored as an empty glyph, so it is not rasterised again until the atlas restarts.
  if (pixelSize <= 0 || !rasterise(codePoint, pixelSize, raster)) return glyphs_[key] = g;
  const int w = raster.width, h = raster.height;
  g.size = glm::vec2(static_cast<float>(w), static_cast<float>(h));
  g.bearing = glm::vec2(static_cast<float>(raster.left), static_cast<float>(raster.top));
  g.advance = raster.advance;
  if (w > 0 && h > 0) {
    int x = 0, y = 0;
    if (!place(w, h, x, y)) {
      restartAtlas();
      // A glyph that fits nowhere has no bitmap but keeps its advance, so the text after it stays
      // in position.
      if (!place(w, h, x, y)) return glyphs_[key] = GlyphMetrics{{}, {}, {}, g.advance};
    }
    g.atlasRect = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    for (int row = 0; row < h; ++row) {
      // The face's rows run top to bottom; the atlas's bottom to top.
      const unsigned char* src = raster.coverage + row * raster.pitch;
      // With y = 1 and h = 3, source row 0 lands in atlas row 3 and row 2 in atlas row 1.
      std::uint8_t* dst = &pixels_[(static_cast<size_t>(y + h - 1 - row) * kAtlasSize + x) * 4];
      for (int col = 0; col < w; ++col, dst += 4) {
        dst[0] = dst[1] = dst[2] = 255;
        dst[3] = src[col];
      }
    }
    dirty_ = true;
  }
  return glyphs_[key] = g;
}

std::shared_ptr<ReadableTexture> Font::atlasTexture() {
  if (!GraphicsContext::current()) return nullptr;
  // A texture that is no longer valid is rebuilt whole from the pixels in memory, so no glyph
  // needs rasterising again.
  if (!texture_ || !texture_->valid()) {
    texture_ = ReadableTexture::fromRgba8(kAtlasSize, kAtlasSize, pixels_, FilterMode::Bilinear, WrapMode::Clamp);
    if (!texture_->valid()) {
      texture_.reset();
      return nullptr;
    }
    dirty_ = false;
  }
  if (dirty_) {
    texture_->setRgba8(pixels_);
    texture_->apply();
    dirty_ = false;
  }
  return texture_;
}

std::uint8_t Font::atlasAlpha(int x, int y) const {
  if (x < 0 || y < 0 || x >= kAtlasSize || y >= kAtlasSize) return 0;
  return pixels_[(static_cast<size_t>(y) * kAtlasSize + x) * 4 + 3];
}

}  // namespace pel
