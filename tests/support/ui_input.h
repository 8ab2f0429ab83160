// Pointer input for screen tests, through the real input facade and the UI
// hit test: find a UI object's place on the screen, then press, release or
// tap there with a finger. Each call runs the engine's frames itself.
//
//   pel::test::tapObject(engine, "Canvas/Panel/OK");   // down, then up
//
// Needs the UI toolkit (pel_ui) linked and the input facade attached to the
// engine (pel::attachInput).
#pragma once

#include <string>

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"
#include "platform/ui/rect_transform.h"

namespace pel::test {

// The screen point at the centre of the UI rectangle of the object at
// `path` in the open screen (as its canvas's event camera sees it); a test
// failure and (0, 0) when there is no such object or it has no RectTransform.
inline glm::vec2 uiCenter(Engine& engine, const std::string& path) {
  Object* object = engine.scene() ? engine.scene()->find(path) : nullptr;
  RectTransform* rect = object ? object->getComponent<RectTransform>() : nullptr;
  if (!rect) {
    ADD_FAILURE() << "no UI object " << path;
    return glm::vec2(0.0f);
  }
  const Rect r = rect->screenRect(rect->eventCamera());
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// One frame in which finger `finger` is in `phase` at `point`.
inline void touchFrame(Engine& engine, TouchPhase phase, glm::vec2 point, int finger = 0, double dt = 1.0 / 60.0) {
  InputFrame frame;
  frame.touches.push_back({finger, phase, point});
  input().queue(frame);
  engine.runFrame(dt);
}

inline void tapAt(Engine& engine, glm::vec2 point, int finger = 0) {
  touchFrame(engine, TouchPhase::Began, point, finger);
  touchFrame(engine, TouchPhase::Ended, point, finger);
}

inline void tapObject(Engine& engine, const std::string& path, int finger = 0) {
  tapAt(engine, uiCenter(engine, path), finger);
}

}  // namespace pel::test
