/*
 * Tests UTF-8 decoding and the placing of text by measuring the quads that layoutText emits, not
 * by drawing them. The fixture loads the default font, lay turns a string into vertices, and
 * lineCount and bounds reduce those to a number of lines and an enclosing rectangle. Expectations
 * are therefore line counts, edges and tolerances, not exact glyph positions. Heights grow
 * upwards, so the top of a block is its yMax.
 */
#include "platform/ui/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/font.h"

namespace pel {
namespace {

TEST(Utf8, DecodesCodePointsAndReplacesWhatIsNotUtf8) {
  struct Case {
    std::string bytes;
    std::u32string points;
  };
  // A rejected sequence gives one U+FFFD for each of its bytes, not one for the whole: the
  // cut-short E2 86 gives two and the surrogate three. After FF the decoder goes on with the next
  // byte, so the z survives. When adding cases, mind that a \x escape swallows all hex digits that
  // follow it, so a letter from a to f cannot come directly after one.
  const Case cases[] = {
      {"ab", U"ab"},
      {"\xE2\x86\x92", U"\u2192"},                    // →
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},        // été
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a\xFFz", U"a\uFFFDz"},                        // no such lead byte
      {"\xE2\x86", U"\uFFFD\uFFFD"},                  // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                  // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},        // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.points) << c.bytes;
}

class TextLayout : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so the tests may dereference font
  // without checking it.
  void SetUp() override {
    font = Font::defaultFont();
    ASSERT_TRUE(font) << "the default font is missing";
  }
  std::vector<UiVertex> lay(const std::string& text, TextStyle style, Rect rect) {
    std::vector<UiVertex> out;
    layoutText(*font, text, style, rect, glm::vec4(1.0f), out);
    return out;
  }
  // Lines, as groups of glyph bottoms more than 10 units apart.
  static size_t lineCount(const std::vector<UiVertex>& v) {
    // Takes the first vertex of each quad as its bottom and sorts these heights, since quads need
    // not come in order of height. Only a gap of more than 10 between neighbours starts a new
    // line: bottoms 0, 4 and 24 make two lines, as the step of 4 is only a descender's worth. Text
    // that draws nothing has zero lines.
    std::vector<float> bottoms;
    for (size_t q = 0; q + 3 < v.size(); q += 4) bottoms.push_back(v[q].position.y);
    std::sort(bottoms.begin(), bottoms.end());
    size_t lines = bottoms.empty() ? 0 : 1;
    for (size_t i = 1; i < bottoms.size(); ++i) lines += bottoms[i] - bottoms[i - 1] > 10.0f;
    return lines;
  }
  static Rect bounds(const std::vector<UiVertex>& v) {
    // Without vertices these limits stay as they are and the width comes out negative, so pass
    // only text that draws something.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const UiVertex& p : v) {
      lo = glm::min(lo, glm::vec2(p.position));
      hi = glm::max(hi, glm::vec2(p.position));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  std::shared_ptr<Font> font;
};

TEST_F(TextLayout, TheDefaultFontHasTheArrowAndRasterisesIt) {
  EXPECT_TRUE(font->hasGlyph(U'\u2192'));
  const GlyphMetrics g = font->glyph(U'\u2192', 32);
  ASSERT_GT(g.size.x, 0.0f);
  int covered = 0;
  // Counts the pixels of the glyph's atlas cell that are more than half covered, because a glyph
  // can have a size and still be blank.
  for (int y = 0; y < static_cast<int>(g.size.y); ++y)
    for (int x = 0; x < static_cast<int>(g.size.x); ++x)
      covered += font->atlasAlpha(static_cast<int>(g.atlasRect.x) + x, static_cast<int>(g.atlasRect.y) + y) > 128;
  EXPECT_GT(covered, 10);
  // Three bytes but one code point, so one quad of four vertices.
  EXPECT_EQ(lay("\xE2\x86\x92", {}, {0, 0, 100, 100}).size(), 4u);
}

TEST_F(TextLayout, WrapsAtSpacesBreaksAtNewLinesAndKeepsLongWordsWhole) {
  const TextStyle wrapping{20, TextAnchor::UpperLeft, true, 1.0f, 1.0f};
  const Rect narrow{0, 0, 70, 400};
  EXPECT_EQ(lineCount(lay("aaa bbb ccc", wrapping, narrow)), 3u);
  EXPECT_EQ(lineCount(lay("aaa bbb ccc", wrapping, {0, 0, 400, 400})), 1u);
  EXPECT_EQ(lineCount(lay("aa\nbb", wrapping, {0, 0, 400, 400})), 2u);
  TextStyle noWrap = wrapping;
  noWrap.wrap = false;
  EXPECT_EQ(lineCount(lay("aaa bbb ccc", noWrap, narrow)), 1u);
  // With neither a space nor a slash there is no place to break, so the word stays on one line.
  const auto longWord = lay("mmmmmmmmmmmm", wrapping, narrow);
  EXPECT_EQ(lineCount(longWord), 1u);
  EXPECT_GT(bounds(longWord).width, narrow.width) << "a word longer than the line overflows";
  for (const UiVertex& v : lay("aaa bbb ccc", wrapping, narrow)) EXPECT_LE(v.position.x, narrow.xMax());
}

// A path too long for a line (the desktop's "A copy is in /home/...") breaks
// after its slashes and stays within the edge; one that fits stays whole,
// and a piece without a slash that is still too long overflows alone.
TEST_F(TextLayout, AWordTooLongForALineBreaksAfterItsSlashes) {
  struct Case {
    const char* text;
    float width;
    bool wrap;
    size_t lines;
    bool withinTheEdge;
  };
  const Case cases[] = {
      {"aaa/bbb/ccc", 70, true, 3, true},
      {"in /aa/bb/cc/dd", 70, true, 3, true},  // "in /aa/" "bb/cc/" "dd"
      {"aaa/bbb/ccc", 400, true, 1, true},      // fits: no break
      {"/a/mmmmmmmmmmmm", 70, true, 2, false},  // "/a/", then the piece that overflows
      {"aaa/bbb/ccc", 70, false, 1, false},     // no wrapping, no break
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Rect rect{0, 0, c.width, 400};
    const auto quads = lay(c.text, {20, TextAnchor::UpperLeft, c.wrap, 1.0f, 1.0f}, rect);
    // The line count also guards the next check, which text that drew nothing could pass.
    EXPECT_EQ(lineCount(quads), c.lines);
    EXPECT_EQ(bounds(quads).xMax() <= rect.xMax(), c.withinTheEdge);
  }
}

TEST_F(TextLayout, TheAnchorPlacesTheBlockInTheRectangle) {
  // Centred on the origin, so the middle of centred text should lie near 0, 0. Vertical tolerances
  // are wider because the letters do not fill the full height of their line.
  const Rect rect{-100, -50, 200, 100};
  const Rect left = bounds(lay("Save", {20, TextAnchor::UpperLeft, true, 1.0f, 1.0f}, rect));
  const Rect centre = bounds(lay("Save", {20, TextAnchor::MiddleCenter, true, 1.0f, 1.0f}, rect));
  const Rect right = bounds(lay("Save", {20, TextAnchor::LowerRight, true, 1.0f, 1.0f}, rect));
  EXPECT_NEAR(left.x, rect.x, 3.0f);
  EXPECT_NEAR(left.yMax(), rect.yMax(), 8.0f);
  EXPECT_NEAR(centre.x + centre.width * 0.5f, 0.0f, 2.0f);
  EXPECT_NEAR(centre.y + centre.height * 0.5f, 0.0f, 4.0f);
  EXPECT_NEAR(right.xMax(), rect.xMax(), 3.0f);
  EXPECT_NEAR(right.y, rect.y, 8.0f);
  // The tolerance above works both ways; this makes sure that the text does not drop below the
  // bottom edge.
  EXPECT_GT(right.y, rect.y - 0.01f);
}

TEST_F(TextLayout, GlyphsAreRasterisedForTheCanvasScaleAndDrawnAtTheirUnitSize) {
  // Only the last style value, the canvas scale, differs. Size 20 at scale 3 needs glyphs of 60
  // pixels, yet the quad must keep its size in units.
  const auto one = bounds(lay("H", {20, TextAnchor::LowerLeft, true, 1.0f, 1.0f}, {0, 0, 100, 100}));
  const auto three = bounds(lay("H", {20, TextAnchor::LowerLeft, true, 1.0f, 3.0f}, {0, 0, 100, 100}));
  EXPECT_NEAR(three.height, one.height, 1.0f) << "the same size in units";
  EXPECT_GT(font->glyph(U'H', 60).size.y, 2.5f * font->glyph(U'H', 20).size.y) << "from glyphs three times as big";
}

}  // namespace
}  // namespace pel
