// Font: a font face (FreeType; stb_truetype in the browser) and the glyph
// atlas its texts draw from.
//
// Glyphs are rasterised on first use at a pixel size into one RGBA8 atlas
// (white, coverage in alpha), 1024 x 1024, packed in rows with a pixel of
// space. When a glyph no longer fits, the atlas starts again empty and the
// glyphs in use are rasterised anew (a text built earlier in that frame may
// show wrong glyphs for that frame). The CPU copy reaches the GPU in
// atlasTexture(). The default font is DejaVu Sans from the system's font
// folder (it has the arrows, "→"). Opening a file that is not a font is an
// error line and a null font.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/geometry.h"

namespace pel {

class ReadableTexture;

struct GlyphMetrics {
  Rect atlasRect;            // pixels of the atlas, origin bottom-left
  glm::vec2 size{0.0f};      // bitmap size in pixels
  glm::vec2 bearing{0.0f};   // from the pen to the bitmap's left and top edge
  float advance = 0.0f;      // pen move to the next glyph, pixels
};

struct LineMetrics {
  float ascender = 0.0f;   // baseline to the top of the line, pixels
  float descender = 0.0f;  // baseline to the bottom (negative), pixels
  float lineHeight = 0.0f; // baseline to baseline, pixels
};

class Font {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr const char* kDefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // Opens a font file; null after an error line when it cannot be used.
  static std::shared_ptr<Font> load(const std::string& file);
  // The default font, opened once.
  static std::shared_ptr<Font> defaultFont();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Whether the face maps the code point to a glyph of its own.
  bool hasGlyph(char32_t codePoint) const;
  LineMetrics lineMetrics(int pixelSize);
  // The glyph at a pixel size, rasterised into the atlas when new. The
  // reference lasts until the next call (copy what you keep).
  const GlyphMetrics& glyph(char32_t codePoint, int pixelSize);

  // The atlas with every glyph so far; null without a graphics context.
  std::shared_ptr<ReadableTexture> atlasTexture();
  // Counts the times the atlas started again.
  int atlasGeneration() const { return generation_; }
  // The atlas's alpha at a pixel (tests and tools).
  std::uint8_t atlasAlpha(int x, int y) const;

 private:
  // A glyph as the face rasterised it: coverage rows top to bottom.
  struct RasterGlyph {
    int width = 0, height = 0, pitch = 0;
    int left = 0, top = 0;  // from the pen to the bitmap's left and top edge
    float advance = 0.0f;
    const unsigned char* coverage = nullptr;
  };

  Font() = default;
  // The face's half (font_face_freetype.cpp, or web/font_face_stb.cpp in the
  // browser build): opening and closing the face, sizes, rasterising.
  static void* openFace(const std::string& file);
  void closeFace();
  bool rasterise(char32_t codePoint, int pixelSize, RasterGlyph& out);
  bool setPixelSize(int pixelSize);
  bool place(int width, int height, int& x, int& y);
  void restartAtlas();

  void* face_ = nullptr;  // the face backend's own face
  int currentSize_ = 0;
  std::map<std::pair<char32_t, int>, GlyphMetrics> glyphs_;
  std::vector<std::uint8_t> pixels_;  // RGBA8, bottom row first
  bool dirty_ = true;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  int generation_ = 0;
  std::shared_ptr<ReadableTexture> texture_;
};

}  // namespace pel
