// Pointer events of the UI: what a component implements to hear them.
//
// The dispatcher (pointer_dispatch.h) finds the element under a pointer
// (the hit test's top-most element) and sends each kind of event to the
// nearest object, from that element up through its ancestors, that has a
// shown and enabled component of the matching interface; every such
// component on that object hears it.
//   down   when the mouse's left button or a finger goes down on an element;
//   up     when that pointer is released, wherever it is then, to the object
//          that was chosen for "up" at the press;
//   click  at the release, when the element under the pointer then leads to
//          the same click object as at the press (a canceled touch never
//          clicks);
//   drag   each frame the pressed pointer has moved, to the object chosen
//          for "drag" at the press.
#pragma once

#include <glm/glm.hpp>

namespace pel {

struct PointerEvent {
  int pointerId = -1;  // -1 the mouse, else the finger id
  glm::vec2 position{0.0f};
  glm::vec2 pressPosition{0.0f};
};

class PointerDownHandler {
 public:
  virtual void onPointerDown(const PointerEvent& event) = 0;

 protected:
  ~PointerDownHandler() = default;
};

class PointerUpHandler {
 public:
  virtual void onPointerUp(const PointerEvent& event) = 0;

 protected:
  ~PointerUpHandler() = default;
};

class PointerClickHandler {
 public:
  virtual void onPointerClick(const PointerEvent& event) = 0;

 protected:
  ~PointerClickHandler() = default;
};

class DragHandler {
 public:
  virtual void onDrag(const PointerEvent& event) = 0;

 protected:
  ~DragHandler() = default;
};

}  // namespace pel
