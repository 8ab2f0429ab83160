/*
 * Turns the card's hole and line events into a list of stamp centres in mask pixels, which take()
 * hands over and leaves empty. Both listeners capture this, so the destructor has to remove them,
 * and the card must outlive the record.
 */
#include "stamp_record.h"

#include "engine/brush_stamp.h"
#include "engine/scratch_card_input.h"
#include "engine/scratch_card_renderer.h"
#include "platform/render/geometry.h"

#include <utility>

namespace bench {

StampRecord::StampRecord(ScratchCard& card) : card_(card) {
  holeToken_ = card_.cardInput->OnScratchHole.add([this](glm::vec2 at) { hole(at); });
  lineToken_ = card_.cardInput->OnScratchLine.add([this](glm::vec2 from, glm::vec2 to) { line(from, to); });
}

StampRecord::~StampRecord() {
  card_.cardInput->OnScratchHole.remove(holeToken_);
  card_.cardInput->OnScratchLine.remove(lineToken_);
}

std::vector<glm::vec2> StampRecord::take() { return std::exchange(stamps_, {}); }

bool StampRecord::inBounds(glm::vec2 c) const {
  const pel::Rect placed = brushStamp(card_).value_or(BrushStamp{}).placed(c);
  // Dividing by the image size makes the rectangle a fraction of the card for the bounds test.
  const pel::Rect rect{placed.x / card_.imageSize.x, placed.y / card_.imageSize.y, placed.width / card_.imageSize.x,
                       placed.height / card_.imageSize.y};
  return card_.cardRenderer->IsInBounds(rect);
}

void StampRecord::hole(glm::vec2 at) {
  if (inBounds(at)) stamps_.push_back(at / static_cast<float>(card_.RenderTargetQuality));
}

void StampRecord::line(glm::vec2 from, glm::vec2 to) {
  const int n = ScratchCardRenderer::StampCount(glm::distance(from, to), card_.RenderTargetQuality);
  for (int i = 0; i < n; ++i) {
    // i stops at n - 1, so the end point gets no stamp: x from 0 to 8 with n = 4 gives 0, 2, 4, 6.
    const glm::vec2 c = from + (to - from) / static_cast<float>(n) * static_cast<float>(i);
    if (inBounds(c)) stamps_.push_back(c / static_cast<float>(card_.RenderTargetQuality));
  }
}

}  // namespace bench
