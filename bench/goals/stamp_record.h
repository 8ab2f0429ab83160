// The stamps a card draws, recorded from its strokes: every hole and line
// the card's input emits, turned into stamp centres the way the renderer
// spaces them (one per mask pixel of length, the first on the line's start,
// stamps whose rectangle has no corner on the mask left out).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scratch_card.h"

namespace bench {

class StampRecord {
 public:
  // Starts recording the card's strokes (until the record goes).
  explicit StampRecord(ScratchCard& card);
  ~StampRecord();
  StampRecord(const StampRecord&) = delete;
  StampRecord& operator=(const StampRecord&) = delete;

  // Stamp centres in mask pixels since the last take(), in drawing order.
  std::vector<glm::vec2> take();

 private:
  void hole(glm::vec2 at);
  void line(glm::vec2 from, glm::vec2 to);
  bool inBounds(glm::vec2 centre) const;

  ScratchCard& card_;
  int holeToken_ = 0;
  int lineToken_ = 0;
  std::vector<glm::vec2> stamps_;
};

}  // namespace bench
