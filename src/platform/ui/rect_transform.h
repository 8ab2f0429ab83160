// RectTransform: the rectangle of a UI element inside its parent's rectangle.
//
// Layout model: the parent's rectangle gives two anchor points (anchorMin,
// anchorMax, fractions 0..1 of the parent's width and height). The element's
// size is the distance between the anchors plus sizeDelta; its pivot (a
// fraction of its own size) sits at the point between the anchors given by
// the pivot, moved by anchoredPosition. With both anchors equal, sizeDelta is
// simply the size. Units are canvas units (pixels of the reference layout).
//
// The element's scene node (Transform) follows the layout: sync() writes the
// pivot's place into localPosition x and y (z, rotation and scale stay as
// set), after bringing its ancestors up to date. The rectangle of a root
// canvas's object is driven by the canvas (screen size over scale factor).
// rect() is in the element's local space, origin at the pivot.
//
// Screen conversions go through an event camera: the camera of the
// element's canvas, or none for screen-space overlay canvases, whose world
// space is the screen in pixels.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/render/geometry.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {

class Camera;
class Canvas;

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f};
  glm::vec2 anchoredPosition{0.0f};

  static void describe(TypeBuilder<RectTransform>& t);

  // The rectangle in local space: x, y of its bottom-left corner relative to
  // the pivot, and its size.
  Rect rect() const;
  glm::vec2 size() const;
  // Sets sizeDelta so that the size becomes `size` under the current parent.
  void setSize(const glm::vec2& size);

  // Writes the layout of this element and its ancestors into their scene
  // nodes.
  void sync();
  // The four corners in world space (bottom-left, top-left, top-right,
  // bottom-right), after sync().
  std::array<glm::vec3, 4> worldCorners();

  // The canvas this element belongs to: the nearest Canvas on this object or
  // an ancestor (null outside any canvas).
  Canvas* canvas() const;
  // The camera screen conversions of this element use: its root canvas's
  // event camera (null for overlay canvases and outside canvases).
  Camera* eventCamera() const;

  // The screen point seen through `camera` (null: the screen itself is the
  // world) as a point of the local rectangle space; false when the ray
  // through the point misses the element's plane.
  bool screenPointToLocal(const glm::vec2& screenPoint, const Camera* camera, glm::vec2& local);
  // Whether the screen point falls inside the rectangle (edges included).
  bool containsScreenPoint(const glm::vec2& screenPoint, const Camera* camera);
  // The screen-space bounds of the rectangle's corners, in pixels.
  Rect screenRect(const Camera* camera);

 private:
  Rect parentRect() const;
  void layoutSelf();
};

}  // namespace pel
