// Hit filter: a component that narrows where its UI element takes hits.
//
// Before the hit test counts a screen point as over a graphic, it asks every
// shown and enabled hit filter on the graphic's object; the point is a hit
// only when all of them answer true. `eventCamera` is the camera of the
// element's canvas, null for screen-space overlay canvases.
#pragma once

#include <glm/glm.hpp>

namespace pel {

class Camera;

class HitFilter {
 public:
  virtual bool isValidHit(const glm::vec2& screenPoint, const Camera* eventCamera) = 0;

 protected:
  ~HitFilter() = default;
};

}  // namespace pel
