// The way a canvas-based peer scratches: the same soft brush stamped with
// cairo onto a 1024 x 1024 ARGB32 mask at sub-pixel positions, the brush
// filtered bilinearly and added to the mask.
#pragma once

#include <glm/glm.hpp>

namespace bench {

class CairoStamps {
 public:
  CairoStamps();
  ~CairoStamps();
  CairoStamps(const CairoStamps&) = delete;
  CairoStamps& operator=(const CairoStamps&) = delete;

  // One brush stamp centred on (x, y), mask pixels.
  void stamp(glm::vec2 centre);
  // Waits until the drawing is in the mask's pixels.
  void flush();

 private:
  struct Cairo;
  Cairo* cairo_;
};

}  // namespace bench
