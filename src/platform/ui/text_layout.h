// Text layout: UTF-8 text set in lines inside a rectangle, as glyph quads.
//
// Lines break at '\n' and, with wrapping on, before a word that would pass
// the rectangle's right edge. A word longer than a line breaks after a '/'
// (a path: "/home/me/" "outbox/"), at the last one that keeps the line
// within the edge; where it has none, the word, or the rest of it, stays
// whole and overflows. The block of lines is aligned in the rectangle by the anchor;
// each line by the anchor's horizontal part. Glyphs are rasterised at
// fontSize x pixelsPerUnit pixels (rounded, at least 1) and scaled back, so
// a text on a canvas scaled by f is drawn from glyphs f times its size.
// Invalid UTF-8 bytes read as U+FFFD.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/geometry.h"
#include "platform/ui/ui_vertex.h"
#include "platform/runtime/enum_values.h"

namespace pel {

class Font;

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
template <>
struct EnumValues<TextAnchor> {
  static constexpr TextAnchor all[] = {TextAnchor::UpperLeft, TextAnchor::UpperCenter, TextAnchor::UpperRight, TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight, TextAnchor::LowerLeft, TextAnchor::LowerCenter, TextAnchor::LowerRight};
};

struct TextStyle {
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;
  float pixelsPerUnit = 1.0f;
};

std::u32string decodeUtf8(std::string_view text);

// Appends one quad per visible glyph, in the coordinates of `rect`.
void layoutText(Font& font, std::string_view text, const TextStyle& style, const Rect& rect, const glm::vec4& color,
                std::vector<UiVertex>& out);

}  // namespace pel
