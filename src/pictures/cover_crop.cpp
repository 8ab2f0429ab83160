/*
 * Works out which part of a picture a card shows; window() holds the geometry and its limits, and
 * clamped() and dragged() go through it, so all three agree.
 */
#include "pictures/cover_crop.h"

#include <algorithm>

namespace pel {

glm::vec4 window(const CoverFrame& frame, int pictureWidth, int pictureHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
  const float zoom = std::clamp(frame.zoom, 1.0f, CoverFrame::kMaxZoom);
  const float pictureAspect = static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight);
  // The fitted window's size in texture coordinates.
  glm::vec2 size = pictureAspect > CoverFrame::kAspect ? glm::vec2(CoverFrame::kAspect / pictureAspect, 1.0f)
                                                       : glm::vec2(1.0f, pictureAspect / CoverFrame::kAspect);
  // A 1200 x 900 picture fits (0.5, 1.0); at zoom 2 that becomes (0.25, 0.5), and centre.x may run
  // from 0.125 to 0.875.
  size /= zoom;
  const glm::vec2 half = size * 0.5f;
  const glm::vec2 centre{std::clamp(frame.centre.x, half.x, 1.0f - half.x),
                         std::clamp(frame.centre.y, half.y, 1.0f - half.y)};
  return {centre.x - half.x, centre.y - half.y, size.x, size.y};
}

CoverFrame clamped(const CoverFrame& frame, int pictureWidth, int pictureHeight) {
  const glm::vec4 w = window(frame, pictureWidth, pictureHeight);
  return {{w.x + w.z * 0.5f, w.y + w.w * 0.5f}, std::clamp(frame.zoom, 1.0f, CoverFrame::kMaxZoom)};
}

CoverFrame dragged(const CoverFrame& frame, glm::vec2 delta, int pictureWidth, int pictureHeight) {
  const glm::vec4 w = window(frame, pictureWidth, pictureHeight);
  CoverFrame moved = clamped(frame, pictureWidth, pictureHeight);
  // delta counts in windows, so it is scaled by the window's size: 0.1 across a window 0.25 wide
  // moves the centre by 0.025.
  moved.centre -= delta * glm::vec2(w.z, w.w);
  return clamped(moved, pictureWidth, pictureHeight);
}

}  // namespace pel
