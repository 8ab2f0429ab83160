// The font's face on FreeType.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/ui/font.h"
#include "platform/ui/ui_log.h"

namespace pel {
namespace {
// The library is started once, on first use. A failure is kept as null, so it is logged once and
// every later openFace() returns null.
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) {
      log::error(ui_log::kFontEngineUnavailable, "FreeType");
      return static_cast<FT_Library>(nullptr);
    }
    return made;
  }();
  return lib;
}

FT_Face asFace(void* face) { return static_cast<FT_Face>(face); }
}  // namespace

void* Font::openFace(const std::string& file) {
  if (!library()) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library(), file.c_str(), 0, &face) != 0) return nullptr;
  return face;
}

void Font::closeFace() { FT_Done_Face(asFace(face_)); }

bool Font::hasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(asFace(face_), codePoint) != 0; }

bool Font::setPixelSize(int pixelSize) {
  // The size belongs to the face and is shared by metrics and rasterising, so both set it first.
  // Callers pass sizes above 0, so the initial 0 never matches.
  if (pixelSize == currentSize_) return true;
  // A width of 0 tells FreeType to use the height for both.
  if (FT_Set_Pixel_Sizes(asFace(face_), 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  currentSize_ = pixelSize;
  return true;
}

LineMetrics Font::lineMetrics(int pixelSize) {
  if (pixelSize <= 0 || !setPixelSize(pixelSize)) return {};
  const FT_Size_Metrics& m = asFace(face_)->size->metrics;
  // FreeType gives these in 1/64 pixel: 832 means 13 pixels.
  return {m.ascender / 64.0f, m.descender / 64.0f, m.height / 64.0f};
}

bool Font::rasterise(char32_t codePoint, int pixelSize, RasterGlyph& out) {
  FT_Face face = asFace(face_);
  // A character the face lacks still loads, as the face's missing-glyph shape; hasGlyph() tells
  // the two apart.
  if (!setPixelSize(pixelSize) || FT_Load_Char(face, codePoint, FT_LOAD_RENDER) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.pitch = bitmap.pitch;
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.advance = slot->advance.x / 64.0f;
  // The buffer belongs to the face's glyph slot and the next load overwrites it, so glyph() copies
  // the rows before rasterising another.
  out.coverage = bitmap.buffer;
  return true;
}

}  // namespace pel
