// BrushStamp: where one stamp of a card's brush lands. A stamp is the brush
// picture's size times the card's BrushScale in surface pixels, centred on
// its position; a negative scale mirrors the picture, the stamp keeps its
// size. The renderer draws stamps with it, and everything that must know
// what a stroke touches (the undo history, the scratching sound) measures
// with the same numbers.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/render/geometry.h"

class ScratchCard;

struct BrushStamp {
  // Surface pixels, signed: a negative component mirrors the stamp.
  glm::vec2 size{0.0f};

  // The stamp centred on `centre` as drawn: x = centre.x - size.x / 2 and
  // width = size.x (negative for a mirrored stamp), y likewise.
  pel::Rect placed(glm::vec2 centre) const {
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
  }
  // How far the stamp reaches from its centre each way (never negative).
  glm::vec2 reach() const { return glm::abs(size) * 0.5f; }
};

// The card's stamp; nothing when its brush material has no picture.
std::optional<BrushStamp> brushStamp(const ScratchCard& card);
