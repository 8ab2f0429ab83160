// Image geometry: the quads an Image draws for each of its drawing types,
// from the element's rectangle and the sprite's frame. No GPU involved.
//
//   Simple  the sprite stretched over the rectangle (with preserveAspect,
//           shrunk on one axis to the sprite's aspect, centred);
//   Sliced  nine-slice: the border (left, bottom, right, top, in sprite
//           pixels) keeps its size, only the middle stretches; borders that
//           do not fit shrink in proportion; a sprite without a border draws
//           as Simple; fillCenter off leaves the middle out;
//   Tiled   the whole sprite repeated at its own size from the bottom-left
//           corner, the last row and column cut to the rectangle;
//   Filled  the part given by fillAmount (0..1): Horizontal and Vertical
//           from fillOrigin 0 (left, bottom) or 1 (right, top); Radial90
//           around corner fillOrigin (0 bottom-left, 1 top-left, 2 top-right,
//           3 bottom-right), Radial180 around the middle of edge fillOrigin
//           (0 bottom, 1 left, 2 top, 3 right), Radial360 around the centre
//           starting at fillOrigin (0 bottom, 1 right, 2 top, 3 left); a
//           radial fill grows clockwise when fillClockwise is on, else
//           counter-clockwise (Radial90 and Radial180 start at the edge of
//           their wedge the turn leaves from).
// Sprite pixels become rectangle units through the sprite's pixels per unit
// over the canvas's reference of 100 (times pixelsPerUnitMultiplier): a
// 100-pixel-per-unit sprite's pixel is one unit.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/geometry.h"
#include "platform/ui/ui_vertex.h"
#include "platform/runtime/enum_values.h"

namespace pel {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
template <>
struct EnumValues<ImageType> {
  static constexpr ImageType all[] = {ImageType::Simple, ImageType::Sliced, ImageType::Tiled, ImageType::Filled};
};
template <>
struct EnumValues<FillMethod> {
  static constexpr FillMethod all[] = {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90, FillMethod::Radial180, FillMethod::Radial360};
};

// The part of a sprite an image needs, in texture pixels.
struct SpriteFrame {
  glm::vec2 textureSize{1.0f};
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // origin bottom-left
  glm::vec4 border{0.0f};             // left, bottom, right, top
  float pixelsPerUnit = 100.0f;
};

struct ImageShape {
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  float pixelsPerUnitMultiplier = 1.0f;
};

constexpr float kReferencePixelsPerUnit = 100.0f;

// Appends the image's quads (triangles as quads whose last two corners
// meet), in the coordinates of `rect`. A null frame draws the plain
// rectangle with texture coordinates 0..1.
void buildImageQuads(const Rect& rect, const SpriteFrame* frame, const ImageShape& shape, const glm::vec4& color,
                     std::vector<UiVertex>& out);

}  // namespace pel
