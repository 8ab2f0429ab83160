#include "platform/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "platform/log/log.h"
#include "platform/render/graphics_context.h"
#include "platform/render/readable_texture.h"

namespace pel {
namespace {
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) {
      log::error("ui: FreeType cannot start");
      return static_cast<FT_Library>(nullptr);
    }
    return made;
  }();
  return lib;
}

FT_Face asFace(void* face) { return static_cast<FT_Face>(face); }
constexpr int kPadding = 1;
}  // namespace

std::shared_ptr<Font> Font::load(const std::string& file) {
  if (!library()) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library(), file.c_str(), 0, &face) != 0) {
    log::error("ui: cannot open the font " + file);
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->face_ = face;
  font->pixels_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
  return font;
}

std::shared_ptr<Font> Font::defaultFont() {
  static std::shared_ptr<Font> font = load(kDefaultFile);
  return font;
}

Font::~Font() {
  if (face_) FT_Done_Face(asFace(face_));
}

bool Font::hasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(asFace(face_), codePoint) != 0; }

bool Font::setPixelSize(int pixelSize) {
  if (pixelSize == currentSize_) return true;
  if (FT_Set_Pixel_Sizes(asFace(face_), 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  currentSize_ = pixelSize;
  return true;
}

LineMetrics Font::lineMetrics(int pixelSize) {
  if (pixelSize <= 0 || !setPixelSize(pixelSize)) return {};
  const FT_Size_Metrics& m = asFace(face_)->size->metrics;
  return {m.ascender / 64.0f, m.descender / 64.0f, m.height / 64.0f};
}

void Font::restartAtlas() {
  glyphs_.clear();
  std::fill(pixels_.begin(), pixels_.end(), 0);
  penX_ = penY_ = kPadding;
  rowHeight_ = 0;
  dirty_ = true;
  ++generation_;
}

bool Font::place(int width, int height, int& x, int& y) {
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
  FT_Face face = asFace(face_);
  if (pixelSize <= 0 || !setPixelSize(pixelSize) || FT_Load_Char(face, codePoint, FT_LOAD_RENDER) != 0)
    return glyphs_[key] = g;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
  g.size = glm::vec2(static_cast<float>(w), static_cast<float>(h));
  g.bearing = glm::vec2(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top));
  g.advance = slot->advance.x / 64.0f;
  if (w > 0 && h > 0) {
    int x = 0, y = 0;
    if (!place(w, h, x, y)) {
      restartAtlas();
      if (!place(w, h, x, y)) return glyphs_[key] = GlyphMetrics{{}, {}, {}, g.advance};
    }
    g.atlasRect = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    for (int row = 0; row < h; ++row) {
      // FreeType rows run top to bottom; the atlas's bottom to top.
      const unsigned char* src = bitmap.buffer + row * bitmap.pitch;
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
  if (!texture_ || !texture_->valid()) {
    texture_ = ReadableTexture::create(kAtlasSize, kAtlasSize);
    if (!texture_->valid()) {
      texture_.reset();
      return nullptr;
    }
    dirty_ = true;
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
