// What brush stamps add to a scratch mask, worked out on the CPU from the
// brush picture's texels alone, for comparing with what the card drew: each
// stamp is the picture's red times alpha, sampled bilinearly (edges
// clamped) at the mask pixels' centres inside the stamp's rectangle, times
// the stamp's weight; the sum is clamped to 0..1 at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scratch_enums.h"
#include "platform/render/readable_texture.h"

namespace engine_test {

// A generated picture as the build wrote it, its bytes kept readable.
std::shared_ptr<pel::ReadableTexture> generatedPicture(const std::string& path);

struct WeightedStamp {
  glm::vec2 centre;  // surface pixels
  double weight = 1.0;
};

// The mask (0..255 per pixel, bottom row first, unrounded) of a picture of
// `surface` pixels at `quality` after these stamps of a brush whose stamp
// covers `stampSize` surface pixels (negative components mirror it).
std::vector<double> stampSum(const pel::ReadableTexture& brush, glm::vec2 stampSize, glm::ivec2 surface,
                             Quality quality, const std::vector<WeightedStamp>& stamps);

// The n stamps of a line from `start` towards `end` (the end excluded), each
// spread evenly over its share of the line (`slices` stamps of weight
// 1 / slices from half a spacing before its centre to half a spacing after):
// the brush swept along the line at one stamp per spacing.
// Only stamps for whose centre `kept` holds are there (all without it).
std::vector<WeightedStamp> sweptLine(glm::vec2 start, glm::vec2 end, int n,
                                     const std::function<bool(glm::vec2)>& kept = {}, int slices = 16);

// The n stamps of the same line as single stamps at their centres.
std::vector<WeightedStamp> lineStamps(glm::vec2 start, glm::vec2 end, int n,
                                      const std::function<bool(glm::vec2)>& kept = {});

// Whether a stamp of `stampSize` centred on `centre` has a corner on a
// picture of `surface` pixels (the stamps a card draws).
bool cornerOnPicture(glm::vec2 centre, glm::vec2 stampSize, glm::vec2 surface);

// The largest difference between the mask and a reference, and where.
struct MaskDifference {
  double largest = 0.0;
  int x = 0, y = 0;
};
MaskDifference maskDifference(const std::vector<int>& mask, const std::vector<double>& reference, int width);

}  // namespace engine_test
