// View gestures: moving and zooming an orthographic camera with fingers so
// that the picture stays under them.
//
// dragView moves the camera so that the world point that was under `from`
// is under `to` afterwards (a one-finger drag). pinchView does the same for
// two fingers: the view's size scales by the change of their distance and
// the world point under their old midpoint comes under the new one. Both keep
// the camera inside `bounds`: the orthographic size within [minSize, maxSize]
// and each of x and y within [-panLimit, panLimit]; a coordinate that already
// lies outside only moves back towards the bounds. Depth never changes.
// Screen points are pixels, origin at the bottom-left.
//
// keepInView moves the camera (x and y only) the least distance that keeps
// part of `picture` (a world box) in its view: along each axis the view's
// centre stays within the picture when the view is the smaller of the two,
// and the picture's centre stays within the view otherwise, so at every
// zoom at least half of the smaller one shows the other.
#pragma once

#include <glm/vec2.hpp>

#include "platform/render/geometry.h"

#include "platform/render/camera.h"
#include "platform/runtime/transform.h"

namespace pel {

struct ViewBounds {
  float minSize = 1.0f;
  float maxSize = 10.0f;
  float panLimit = 11.0f;
};

void dragView(Camera& camera, Transform& transform, glm::vec2 from, glm::vec2 to, const ViewBounds& bounds);

void pinchView(Camera& camera, Transform& transform, glm::vec2 fromA, glm::vec2 fromB, glm::vec2 toA, glm::vec2 toB,
               const ViewBounds& bounds);

void keepInView(const Camera& camera, Transform& transform, const Bounds& picture);

}  // namespace pel
