// The font's face on stb_truetype, for the browser build. Sizes follow
// FreeType's pixel sizes: the em square is the pixel size, line metrics come
// from the face's horizontal header, advances are rounded to whole pixels as
// a hinted face gives them.
#include <cmath>
#include <memory>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "platform/storage/files.h"
#include "platform/ui/font.h"

namespace pel {
namespace {
// One opened face. info keeps pointers into bytes rather than a copy, so bytes must stay unchanged
// for as long as the face is used. scale turns font units into pixels for the size last set.
struct StbFace {
  std::vector<std::uint8_t> bytes;
  stbtt_fontinfo info{};
  float scale = 0.0f;
  std::vector<unsigned char> bitmap;
};

StbFace& asFace(void* face) { return *static_cast<StbFace*>(face); }
}  // namespace

// Hands the caller ownership of the face as a raw pointer, which closeFace deletes. Until
// release() the unique_ptr holds it, so a failed read or parse frees it and returns null. Only the
// first font of a collection is used.
void* Font::openFace(const std::string& file) {
  auto face = std::make_unique<StbFace>();
  if (!files::readBytes(file, face->bytes)) return nullptr;
  const int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) return nullptr;
  return face.release();
}

void Font::closeFace() { delete &asFace(face_); }

// Glyph index 0 is the font's missing-glyph entry, so it counts as not having the character.
bool Font::hasGlyph(char32_t codePoint) const {
  return stbtt_FindGlyphIndex(&asFace(face_).info, static_cast<int>(codePoint)) != 0;
}

// currentSize_ and face.scale change together, so an unchanged size can keep the scale already
// computed.
bool Font::setPixelSize(int pixelSize) {
  if (pixelSize == currentSize_) return true;
  if (pixelSize <= 0) return false;
  StbFace& face = asFace(face_);
  face.scale = stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(pixelSize));
  currentSize_ = pixelSize;
  return true;
}

LineMetrics Font::lineMetrics(int pixelSize) {
  if (pixelSize <= 0 || !setPixelSize(pixelSize)) return {};
  StbFace& face = asFace(face_);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
  // Rounds away from the baseline so no row is cut: with ascent 1900, descent -500, gap 0 and
  // scale 1/128, up is 15, down is -4 and the line height 19.
  const float up = std::ceil(static_cast<float>(ascent) * face.scale);
  const float down = std::floor(static_cast<float>(descent) * face.scale);
  return {up, down, std::ceil(static_cast<float>(ascent - descent + gap) * face.scale)};
}

bool Font::rasterise(char32_t codePoint, int pixelSize, RasterGlyph& out) {
  if (!setPixelSize(pixelSize)) return false;
  StbFace& face = asFace(face_);
  const int glyph = stbtt_FindGlyphIndex(&face.info, static_cast<int>(codePoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face.info, glyph, &advance, &bearing);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&face.info, glyph, face.scale, face.scale, &x0, &y0, &x1, &y1);
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.pitch = out.width;
  out.left = x0;
  // stb_truetype's y axis points down from the baseline, so a box from y0 = -12 to y1 = 3 gives
  // height 15 and top 12.
  out.top = -y0;
  out.advance = std::round(static_cast<float>(advance) * face.scale);
  // A glyph without ink, such as a space, still succeeds because its advance has to move the pen.
  if (out.width <= 0 || out.height <= 0) {
    out.width = out.height = 0;
    out.coverage = nullptr;
    return true;
  }
  face.bitmap.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  stbtt_MakeGlyphBitmap(&face.info, face.bitmap.data(), out.width, out.height, out.pitch, face.scale, face.scale,
                        glyph);
  // The coverage belongs to the face and holds only until the next glyph is drawn into the same
  // buffer.
  out.coverage = face.bitmap.data();
  return true;
}

}  // namespace pel
