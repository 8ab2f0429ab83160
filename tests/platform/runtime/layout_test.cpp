#include "platform/runtime/layout.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "probe.h"

namespace pel {
namespace {
using nlohmann::json;
using test::Probe;

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::registerProbe();
    test::journal().clear();
  }
  Scene* open(const json& layout) {
    auto scene = buildSceneFrom("t", layout);
    if (!scene) return nullptr;
    engine_.openScene(std::move(scene));
    return engine_.scene();
  }
  Engine engine_;
};

TEST_F(LayoutTest, FieldsReferencesAndTransformsComeFromTheLayout) {
  const json layout = json::parse(R"({"objects": [
    {"name": "Canvas", "position": [1, 2, 3], "scale": [2, 2, 1], "children": [
      {"name": "Panel", "components": [{"type": "Probe", "fields": {
        "m_label": "panel", "m_count": 7, "m_speed": 2.5,
        "m_other": "/Target", "m_peer": "../Sibling"}}]},
      {"name": "Sibling", "components": [{"type": "Probe", "fields": {"m_label": "sibling"}}]}]},
    {"name": "Target", "mainCamera": true}
  ]})");
  Scene* scene = open(layout);
  ASSERT_NE(scene, nullptr);
  auto* panel = scene->find("Canvas/Panel")->getComponent<Probe>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->m_count, 7);
  EXPECT_FLOAT_EQ(panel->m_speed, 2.5f);
  EXPECT_EQ(panel->m_other, scene->find("Target"));
  EXPECT_EQ(panel->m_peer, scene->find("Canvas/Sibling")->getComponent<Probe>());
  EXPECT_EQ(scene->mainCameraObject(), scene->find("Target"));
  EXPECT_EQ(scene->find("Canvas/Panel")->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(scene->find("Canvas/Panel")->transform().lossyScale(), glm::vec3(2, 2, 1));
}

TEST_F(LayoutTest, MistakesAreErrorLinesAndTheRestLoads) {
  struct Case {
    const char* name;
    const char* component;
    const char* error;
  };
  const Case cases[] = {
      {"unknown type", R"({"type": "Nope"})", "unknown component type \"Nope\""},
      {"unknown field", R"({"type": "Probe", "fields": {"m_missing": 1}})", "no field \"m_missing\""},
      {"wrong value type", R"({"type": "Probe", "fields": {"m_count": "seven"}})", "Probe.m_count not set"},
      {"int out of range", R"({"type": "Probe", "fields": {"m_count": 4294967296}})", "Probe.m_count not set"},
      {"dangling reference", R"({"type": "Probe", "fields": {"m_other": "/Nowhere"}})", "\"/Nowhere\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    json layout = {{"objects",
                    {{{"name", "A"}, {"components", {json::parse(c.component)}}},
                     {{"name", "B"}, {"components", {{{"type", "Probe"}, {"fields", {{"m_count", 3}}}}}}}}}};
    Scene* scene = open(layout);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(log.errorCount(c.error), 1);
    EXPECT_EQ(scene->find("B")->getComponent<Probe>()->m_count, 3);
  }
}

TEST_F(LayoutTest, ABindingCallsTheOperationByNameWithItsArgument) {
  const json layout = json::parse(R"({"objects": [
    {"name": "Button", "components": [{"type": "Probe", "fields": {"m_onPress": [
      {"target": "/Ui", "component": "Probe", "op": "add", "arg": 5},
      {"target": "/Ui", "op": "rename", "arg": "renamed"},
      {"target": "/Ui", "op": "ping"}]}}]},
    {"name": "Ui", "components": [{"type": "Probe", "fields": {"m_label": "ui"}}]}
  ]})");
  Scene* scene = open(layout);
  ASSERT_NE(scene, nullptr);
  test::journal().clear();
  scene->find("Button")->getComponent<Probe>()->press();
  auto* ui = scene->find("Ui")->getComponent<Probe>();
  EXPECT_EQ(ui->m_count, 5);
  EXPECT_EQ(ui->m_label, "renamed");
  EXPECT_EQ(test::journal(), (std::vector<std::string>{"renamed:ping"}));
}

TEST_F(LayoutTest, AnArgumentThatDoesNotFitIsRefused) {
  Scene* scene = open({{"objects", {{{"name", "Ui"}, {"components", {{{"type", "Probe"}}}}}}}});
  auto* ui = scene->find("Ui")->getComponent<Probe>();
  LogCapture log;
  EXPECT_FALSE(Registry::invoke(*ui, "add", std::string("five")));
  EXPECT_FALSE(Registry::invoke(*ui, "add"));
  EXPECT_EQ(log.errorCount("does not fit"), 2);
  EXPECT_EQ(ui->m_count, 0);
}

TEST_F(LayoutTest, AClonePointsItsOwnReferencesIntoItselfAndStartsItsLife) {
  const json layout = json::parse(R"({"objects": [
    {"name": "List", "children": [
      {"name": "Tile", "components": [{"type": "Probe", "fields": {"m_label": "tile", "m_other": "Icon"}}],
       "children": [{"name": "Icon"}]}]}
  ]})");
  Scene* scene = open(layout);
  Object* tile = scene->find("List/Tile");
  test::journal().clear();
  Object* copy = tile->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), scene->find("List"));
  EXPECT_EQ(scene->find("List")->children().size(), 2u);
  auto* probe = copy->getComponent<Probe>();
  EXPECT_EQ(probe->m_other, copy->find("Icon"));
  EXPECT_NE(probe->m_other, tile->find("Icon"));
  EXPECT_EQ(test::journal(), (std::vector<std::string>{"tile:created", "tile:open"}));
}

}  // namespace
}  // namespace pel
