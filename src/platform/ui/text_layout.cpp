/*
 * Turns a UTF-8 string into positioned glyph quads. The text is decoded to code points, broken
 * into lines measured in raster pixels, then placed in the rectangle in canvas units, with one
 * scale factor converting between the two. Measuring and placing ask the same font for glyphs at
 * the same pixel size, so the width used to align a line matches the advances it is drawn with.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/font.h"

namespace pel {

// A bad sequence gives one U+FFFD and skips a single byte, so decoding picks up again at the very
// next one: E2 82 41 yields U+FFFD, U+FFFD and 'A'.
std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Length 0 marks a byte that cannot lead a sequence: a stray continuation byte (80 to BF) or
    // F8 and above.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    bool ok = length > 0 && i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; ok && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      ok = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are invalid too.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by sequence length: C0 80 decodes to 0, below the 0x80 a two-byte form
    // must reach, so it is refused.
    if (ok && (cp < kSmallest[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) ok = false;
    if (!ok) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(length);
  }
  return out;
}

namespace {
struct Line {
  std::u32string text;
  float width = 0.0f;  // pixels
};

float advanceOf(Font& font, char32_t c, int px) { return font.glyph(c, px).advance; }

float widthOf(Font& font, const std::u32string& s, int px) {
  float w = 0.0f;
  for (char32_t c : s) w += advanceOf(font, c, px);
  return w;
}

// The word in pieces that each end after a '/' (the last piece: the rest).
std::vector<std::u32string> piecesAfterSlashes(const std::u32string& word) {
  std::vector<std::u32string> pieces;
  size_t start = 0;
  // A slash that ends the word makes no cut, which avoids an empty last piece: "/home/me/" gives
  // "/", "home/" and "me/".
  for (size_t slash = word.find(U'/'); slash != std::u32string::npos && slash + 1 < word.size();
       slash = word.find(U'/', slash + 1)) {
    pieces.push_back(word.substr(start, slash + 1 - start));
    start = slash + 1;
  }
  pieces.push_back(word.substr(start));
  return pieces;
}

// Fills lines greedily; maxWidth is in pixels. With glyphs 10 wide and maxWidth 50, "ab cd ef"
// becomes "ab cd" (exactly 50 still fits) and "ef". Each paragraph gives at least one line, so
// empty text returns one empty line and the result is never empty, which layoutText relies on when
// it subtracts 1 from the count.
std::vector<Line> breakLines(Font& font, const std::u32string& text, int px, float maxWidth, bool wrap) {
  std::vector<Line> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(U'\n', start);
    const std::u32string paragraph = text.substr(start, end == std::u32string::npos ? end : end - start);
    Line line;
    size_t pos = 0;
    // The <= lets an empty paragraph, or one ending in a space, run once more with an empty word.
    // Empty words keep repeated spaces inside a line, while spaces at its start vanish because the
    // line is still empty.
    while (pos <= paragraph.size()) {
      size_t space = paragraph.find(U' ', pos);
      if (space == std::u32string::npos) space = paragraph.size();
      const std::u32string word = paragraph.substr(pos, space - pos);
      // A word too long for a line (a path) may break after its slashes.
      const std::vector<std::u32string> pieces =
          wrap && widthOf(font, word, px) > maxWidth ? piecesAfterSlashes(word) : std::vector<std::u32string>{word};
      for (size_t i = 0; i < pieces.size(); ++i) {
        // Only a word's first piece gets a space before it; later pieces continue the same word.
        const std::u32string joined = line.text.empty() ? pieces[i] : line.text + (i == 0 ? U" " : U"") + pieces[i];
        const float joinedWidth = widthOf(font, joined, px);
        // A piece wider than the line is still accepted on an empty line; without that test an
        // empty line would be pushed ahead of it.
        if (wrap && !line.text.empty() && joinedWidth > maxWidth) {
          lines.push_back(line);
          line = {pieces[i], widthOf(font, pieces[i], px)};
        } else {
          line = {joined, joinedWidth};
        }
      }
      pos = space + 1;
    }
    lines.push_back(line);
    if (end == std::u32string::npos) break;
    start = end + 1;
  }
  return lines;
}
}  // namespace

void layoutText(Font& font, std::string_view text, const TextStyle& style, const Rect& rect, const glm::vec4& color,
                std::vector<UiVertex>& out) {
  if (style.fontSize <= 0 || style.pixelsPerUnit <= 0.0f) return;
  const int px = std::max(1, static_cast<int>(std::lround(style.fontSize * style.pixelsPerUnit)));
  // Taken from the rounded px, not from pixelsPerUnit, so rounding does not change the size on the
  // canvas: 15 units at 1.5 gives 23 pixels, scaled back by 15/23.
  const float k = static_cast<float>(style.fontSize) / static_cast<float>(px);  // units per pixel
  const std::vector<Line> lines = breakLines(font, decodeUtf8(text), px, rect.width / k, style.wrap);
  const LineMetrics m = font.lineMetrics(px);
  const float step = m.lineHeight * style.lineSpacing * k;
  // Line steps lie between baselines only, so lineSpacing adds nothing after the last line. The
  // descender is subtracted because it counts as negative below the baseline.
  const float blockHeight = step * static_cast<float>(lines.size() - 1) + (m.ascender - m.descender) * k;

  // Relies on the order of TextAnchor: LowerCenter is 7, so column 1 and row 2.
  const int column = static_cast<int>(style.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(style.alignment) / 3;     // 0 upper, 1 middle, 2 lower
  // y grows upwards. For the middle row, a block of 40 in a height of 100 starts at y + 70,
  // leaving 30 above and below.
  const float top = row == 0 ? rect.yMax() : row == 1 ? rect.y + (rect.height + blockHeight) * 0.5f : rect.y + blockHeight;
  float baseline = top - m.ascender * k;
  const float atlas = static_cast<float>(Font::kAtlasSize);
  for (const Line& line : lines) {
    const float w = line.width * k;
    float pen = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - w) * 0.5f : rect.xMax() - w;
    for (char32_t c : line.text) {
      const GlyphMetrics g = font.glyph(c, px);
      // A glyph with no atlas area, such as a space, adds no quad but still moves the pen.
      if (g.atlasRect.width > 0.0f) {
        const glm::vec2 p0(pen + g.bearing.x * k, baseline + (g.bearing.y - g.size.y) * k);
        const glm::vec2 uv0(g.atlasRect.x / atlas, g.atlasRect.y / atlas);
        const glm::vec2 uv1(g.atlasRect.xMax() / atlas, g.atlasRect.yMax() / atlas);
        addQuad(out, p0, p0 + g.size * k, uv0, uv1, color);
      }
      pen += g.advance * k;
    }
    baseline -= step;
  }
}

}  // namespace pel
