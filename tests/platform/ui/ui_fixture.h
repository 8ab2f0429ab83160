// Shared set-up of the UI tests: an engine with the input facade attached,
// the UI and render types registered, a screen size, JSON builders for UI
// layouts, and a component whose operations count what they receive.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/input/input.h"
#include "platform/render/register_types.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/layout.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/screen.h"
#include "platform/ui/register_types.h"
#include "platform/ui/slider.h"

namespace pel::test {

using nlohmann::json;

// Counts the calls its operations get, and keeps their arguments.
class Calls : public Component {
 public:
  static inline int hits = 0;
  static inline std::vector<float> floats;
  static inline std::vector<Slider*> sliders;
  static inline std::vector<int> ints;
  static void clear() {
    hits = 0;
    floats.clear();
    sliders.clear();
    ints.clear();
  }
  static void describe(TypeBuilder<Calls>& t) {
    t.op("hit", &Calls::hit).op("takeFloat", &Calls::takeFloat).op("takeSlider", &Calls::takeSlider)
        .op("takeInt", &Calls::takeInt);
  }
  void hit() { ++hits; }
  void takeFloat(float v) { floats.push_back(v); }
  void takeSlider(Slider* s) { sliders.push_back(s); }
  void takeInt(int v) { ints.push_back(v); }
};

inline json component(const std::string& type, json fields = json::object()) {
  return {{"type", type}, {"fields", std::move(fields)}};
}
inline json rectAt(glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
  return component("RectTransform", {{"anchoredPosition", {position.x, position.y}},
                                     {"sizeDelta", {size.x, size.y}},
                                     {"pivot", {pivot.x, pivot.y}}});
}
inline json node(const std::string& name, json components, json children = json::array()) {
  return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}
// A screen-space overlay canvas without a scaler (one unit = one pixel).
inline json overlayCanvas(json children, json extra = json::array()) {
  json comps = {component("RectTransform"), component("Canvas")};
  for (auto& c : extra) comps.push_back(c);
  return node("Canvas", comps, std::move(children));
}
// A plain image element with a button bound to Calls.hit on "/Calls".
inline json button(const std::string& name, glm::vec2 position, glm::vec2 size, json children = json::array()) {
  return node(name,
              {rectAt(position, size), component("Image"),
               component("Button", {{"onClick", {{{"target", "/Calls"}, {"op", "hit"}}}}})},
              std::move(children));
}
inline json callsObject() { return node("Calls", {component("Calls")}); }

// The part every UI test fixture shares.
class UiWorld {
 public:
  UiWorld() {
    registerUiTypes();
    registerRenderTypes();
    Registry::add<Calls>("Calls");
    Calls::clear();
    input().reset();
    attachInput(engine);
  }
  ~UiWorld() { input().reset(); }

  // Opens a screen of these root objects, running its hooks.
  void open(json objects) {
    auto scene = buildSceneFrom("ui-test", {{"objects", std::move(objects)}});
    ASSERT_TRUE(scene);
    engine.openScene(std::move(scene));
  }
  Object* find(const std::string& path) const { return engine.scene()->find(path); }
  template <class T>
  T* get(const std::string& path) const {
    Object* o = find(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  // One frame with this input.
  void frame(InputFrame f = {}, double dt = 1.0 / 60.0) {
    input().queue(std::move(f));
    engine.runFrame(dt);
  }
  static InputFrame mouseAt(glm::vec2 p, bool held) {
    InputFrame f;
    f.mousePosition = p;
    f.mouseHeld[0] = held;
    return f;
  }

  Engine engine;
};

// UI tests without drawing, on a screen of the given size.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { screen::setSize(400, 800); }
  UiWorld ui;
};

}  // namespace pel::test
