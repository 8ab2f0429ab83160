// Text: a UI element that shows a line or block of UTF-8 text.
//
// Drawn in the default font (font.h) at fontSize canvas units, tinted by
// its colour, laid out in its rectangle as text_layout.h says. The glyphs
// are rasterised for the canvas's scale factor, so they stay sharp on every
// screen. Setting `text` is all it takes to show a new text.
#pragma once

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace pel {

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;

  static void describe(TypeBuilder<Text>& t);

  void buildMesh(std::vector<UiVertex>& out) override;
  std::shared_ptr<Texture> mainTexture() override;
};

}  // namespace pel
