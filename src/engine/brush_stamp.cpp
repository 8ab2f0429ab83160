/*
 * Sizes the stamp from the eraser material's picture; a missing material and a missing picture
 * both give nothing.
 */
#include "engine/brush_stamp.h"

#include "engine/scratch_card.h"
#include "platform/render/material.h"

std::optional<BrushStamp> brushStamp(const ScratchCard& card) {
  const auto brush = card.Eraser ? card.Eraser->mainTexture() : nullptr;
  if (!brush) return std::nullopt;
  return BrushStamp{glm::vec2(static_cast<float>(brush->width()), static_cast<float>(brush->height())) *
                    card.BrushScale};
}
