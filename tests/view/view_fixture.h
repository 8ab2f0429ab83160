// Set-up of the view aid tests: an engine with the input facade attached,
// the UI, render and view types registered, and a few layout builders.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/input/input.h"
#include "platform/render/register_types.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/layout.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/screen.h"
#include "platform/ui/register_types.h"
#include "view/register_types.h"

namespace view_test {

using nlohmann::json;

inline json component(const std::string& type, json fields = json::object()) {
  return {{"type", type}, {"fields", std::move(fields)}};
}
inline json node(const std::string& name, json components, json children = json::array()) {
  return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}
inline json rect(glm::vec2 position, glm::vec2 size) {
  return component("RectTransform", {{"anchoredPosition", {position.x, position.y}}, {"sizeDelta", {size.x, size.y}}});
}
// The edit camera with its CameraZoom, at `position` with orthographic size `size`.
inline json zoomCamera(glm::vec3 position, float size) {
  json cam = node("Cam", {component("Camera", {{"orthographicSize", size}}), component("CameraZoom")});
  cam["position"] = {position.x, position.y, position.z};
  return cam;
}

struct ViewWorld {
  ViewWorld() {
    pel::registerUiTypes();
    pel::registerRenderTypes();
    pel::registerViewTypes();
    pel::input().reset();
    pel::attachInput(engine);
  }
  ~ViewWorld() { pel::input().reset(); }
  void open(json objects) {
    auto scene = pel::buildSceneFrom("view-test", {{"objects", std::move(objects)}});
    ASSERT_TRUE(scene);
    engine.openScene(std::move(scene));
  }
  template <class T>
  T* get(const std::string& path) const {
    pel::Object* o = engine.scene()->find(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  void frame(pel::InputFrame f = {}, double dt = 1.0 / 60.0) {
    pel::input().queue(std::move(f));
    engine.runFrame(dt);
  }

  pel::Engine engine;
};

}  // namespace view_test
