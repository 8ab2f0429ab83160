/*
 * Turns a string into glyph quads through layoutText, using the default font and the canvas's
 * scale factor as pixels per unit. Without a rectangle, a font or any text, nothing is appended
 * and the element draws nothing.
 */
#include "platform/ui/text.h"

#include "platform/render/readable_texture.h"
#include "platform/runtime/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_transform.h"

namespace pel {

void Text::describe(TypeBuilder<Text>& t) {
  describeGraphic(t);
  t.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("wrap", &Text::wrap)
      .field("lineSpacing", &Text::lineSpacing);
}

void Text::buildMesh(std::vector<UiVertex>& out) {
  RectTransform* rect = rectTransform();
  auto font = Font::defaultFont();
  if (!rect || !font || text.empty()) return;
  Canvas* canvas = rect->canvas();
  TextStyle style{fontSize, alignment, wrap, lineSpacing, canvas ? canvas->scaleFactor() : 1.0f};
  layoutText(*font, text, style, rect->rect(), color, out);
}

// Must name the same font as buildMesh, whose texture coordinates refer to that font's atlas.
std::shared_ptr<Texture> Text::mainTexture() {
  auto font = Font::defaultFont();
  return font ? font->atlasTexture() : nullptr;
}

}  // namespace pel
