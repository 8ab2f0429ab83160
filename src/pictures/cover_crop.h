// The window of a picture that becomes a card: the cards' shape (2:3), fitted
// into the picture and then shifted and zoomed by the player.
//
// A frame is a zoom (1 = the largest 2:3 window that fits, up to kMaxZoom
// times closer) and a centre in the picture's texture coordinates (0..1,
// origin bottom-left). window() keeps the whole window inside the picture:
// a centre too near an edge is moved in, a zoom out of range is clamped.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace pel {

struct CoverFrame {
  glm::vec2 centre{0.5f, 0.5f};
  float zoom = 1.0f;

  static constexpr float kMaxZoom = 4.0f;
  // The cards' shape, width over height.
  static constexpr float kAspect = 2.0f / 3.0f;
};

// The frame's window as (x, y, width, height) in texture coordinates of a
// picture of pictureWidth x pictureHeight pixels.
glm::vec4 window(const CoverFrame& frame, int pictureWidth, int pictureHeight);
// The frame made valid: zoom clamped, centre where window() puts it.
CoverFrame clamped(const CoverFrame& frame, int pictureWidth, int pictureHeight);
// The frame after a drag of `delta` cover widths and heights (a drag to the
// right shows more of the left), made valid.
CoverFrame dragged(const CoverFrame& frame, glm::vec2 delta, int pictureWidth, int pictureHeight);

}  // namespace pel
