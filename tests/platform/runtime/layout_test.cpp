/*
 * Builds scenes from JSON held in the tests and checks what the layout's values become: fields,
 * references, transforms, bindings and clones. A mistake in one member costs an error line and
 * leaves that member at its default while the rest still loads; nesting that is too deep is the
 * exception and yields no scene. Tests that need living objects go through open(), which builds
 * the scene and hands it to the engine, while those about depth and sharing stop at
 * buildSceneFrom. Probe components record the outcome in their fields and in the shared journal.
 */
#include "platform/runtime/layout.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/layout_log.h"
#include "platform/runtime/runtime_log.h"
#include "probe.h"

namespace pel {
namespace {
using nlohmann::json;
using test::Probe;

class LayoutTest : public ::testing::Test {
 protected:
  // The layouts are not read from files, so no resource roots are set. The probe type has to be
  // registered before a layout names it, or it would count as an unknown type.
  void SetUp() override {
    test::registerProbe();
    test::journal().clear();
  }
  // The engine owns the scene; the pointer is good until the next open(), which replaces it. When
  // the build fails the result is null and the engine keeps the scene it had.
  Scene* open(const json& layout) {
    auto scene = buildSceneFrom("t", layout);
    if (!scene) return nullptr;
    engine_.openScene(std::move(scene));
    return engine_.scene();
  }
  Engine engine_;
};

TEST_F(LayoutTest, FieldsReferencesAndTransformsComeFromTheLayout) {
  // The two references use different path forms: "/Target" starts at the top of the scene, while
  // "../Sibling" starts at the object with the component, so it goes from Panel up to Canvas and
  // down again.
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
  // The field is a component pointer, so the path leads to an object and the reference then takes
  // the Probe on it.
  EXPECT_EQ(panel->m_peer, scene->find("Canvas/Sibling")->getComponent<Probe>());
  EXPECT_EQ(scene->mainCameraObject(), scene->find("Target"));
  // Panel sets no transform of its own, so its world position and scale are those of Canvas.
  EXPECT_EQ(scene->find("Canvas/Panel")->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(scene->find("Canvas/Panel")->transform().lossyScale(), glm::vec3(2, 2, 1));
}

TEST_F(LayoutTest, MistakesAreErrorLinesAndTheRestLoads) {
  struct Case {
    const char* name;
    const char* component;
    LogCode error;
    const char* detail;
  };
  // The numbers sit just past or far past what the field can hold: 4294967296 is 2^32, beyond a
  // 32-bit int, and 1e300 fits a double but not a float, whose largest value is about 3.4e38. They
  // must be refused, not wrapped or turned into infinity.
  const Case cases[] = {
      {"unknown type", R"({"type": "Nope"})", layout_log::kUnknownType, "\"Nope\""},
      {"unknown field", R"({"type": "Probe", "fields": {"m_missing": 1}})", runtime_log::kNoSuchField, "Probe.m_missing"},
      {"wrong value type", R"({"type": "Probe", "fields": {"m_count": "seven"}})", layout_log::kFieldNotSet, "Probe.m_count"},
      {"int out of range", R"({"type": "Probe", "fields": {"m_count": 4294967296}})", layout_log::kFieldNotSet,
       "Probe.m_count"},
      {"dangling reference", R"({"type": "Probe", "fields": {"m_other": "/Nowhere"}})", layout_log::kReferenceUnresolved,
       "\"/Nowhere\""},
      {"type not a string", R"({"type": 7})", layout_log::kMemberType, "\"type\" must be a component type name"},
      {"enabled not a flag", R"({"type": "Probe", "enabled": "no"})", layout_log::kMemberType,
       "A Probe: \"enabled\" must be true or false"},
      {"fields not an object", R"({"type": "Probe", "fields": [1]})", layout_log::kFieldsNotObject, "Probe"},
      {"float beyond float", R"({"type": "Probe", "fields": {"m_speed": 1e300}})", layout_log::kFieldNotSet, "Probe.m_speed"},
      {"vector element beyond float", R"({"type": "Probe", "fields": {"m_offset": [1, 1e300]}})", layout_log::kFieldNotSet,
       "Probe.m_offset"},
      {"binding argument beyond float", R"({"type": "Probe", "fields": {"m_onPress": [
         {"target": "/B", "op": "add", "arg": -1e300}]}})", layout_log::kFieldNotSet, "Probe.m_onPress"},
      {"enum value it lacks", R"({"type": "Probe", "fields": {"m_mode": 1}})", layout_log::kFieldNotSet, "Probe.m_mode"},
      {"binding component not a string", R"({"type": "Probe", "fields": {"m_onPress": [
         {"target": "/B", "component": 3, "op": "ping"}]}})", layout_log::kFieldNotSet, "Probe.m_onPress"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A capture per case keeps the count of 1 from including lines of the case before.
    LogCapture log;
    // B comes after the faulty A, so finding its count at 3 shows that the build went on past the
    // mistake.
    json layout = {{"objects",
                    {{{"name", "A"}, {"components", {json::parse(c.component)}}},
                     {{"name", "B"}, {"components", {{{"type", "Probe"}, {"fields", {{"m_count", 3}}}}}}}}}};
    Scene* scene = open(layout);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(log.errorCount(c.error, c.detail), 1);
    EXPECT_EQ(scene->find("B")->getComponent<Probe>()->m_count, 3);
  }
}

// Object members of the wrong JSON type: one line naming the object (when it
// has a name) and the member; the object is built with the member's default.
TEST_F(LayoutTest, ObjectMembersOfTheWrongTypeAreErrorLines) {
  // An object whose name can't be used is called "(an object)" in the line, since there is nothing
  // else to call it by.
  const struct {
    const char* object;
    LogCode error;
    const char* detail;
  } cases[] = {
      {R"({"name": 5})", layout_log::kMemberType, "(an object): \"name\" must be a string"},
      {R"({"name": "A", "mainCamera": "yes"})", layout_log::kMemberType, "A: \"mainCamera\" must be true or false"},
      {R"({"name": "A", "active": 1})", layout_log::kMemberType, "A: \"active\" must be true or false"},
      {R"({"name": "A", "position": [1, 2, 1e300]})", layout_log::kBadTransform, " A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    LogCapture log;
    Scene* scene = open({{"objects", {json::parse(c.object), {{"name", "B"}}}}});
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(log.errorCount(c.error, c.detail), 1);
    // The total is checked as well, so a wrong member can't set off further lines under another
    // code.
    EXPECT_EQ(log.errorCount(), 1);
    // "yes" is not taken for true: the object with the faulty flag is not marked as the main
    // camera.
    EXPECT_EQ(scene->mainCameraObject(), nullptr);
    EXPECT_NE(scene->find("B"), nullptr);
  }
}

TEST_F(LayoutTest, AnEnumFieldTakesOnlyTheValuesItsEnumHas) {
  for (int value : {0, 3, 7}) {
    Scene* scene = open({{"objects", {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"fields", {{"m_mode", value}}}}}}}}}});
    EXPECT_EQ(static_cast<int>(scene->find("A")->getComponent<Probe>()->m_mode), value);
  }
  // Covers the gap between two accepted values (1 and 2) as well as both outer sides (-1 and 8),
  // so a plain check of lowest and highest would not pass.
  for (int value : {-1, 1, 2, 8}) {
    LogCapture log;
    Scene* scene = open({{"objects", {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"fields", {{"m_mode", value}}}}}}}}}});
    EXPECT_EQ(scene->find("A")->getComponent<Probe>()->m_mode, test::ProbeMode::Off) << value;
    EXPECT_EQ(log.errorCount(layout_log::kFieldNotSet, "Probe.m_mode"), 1) << value;
  }
}

// Objects nested `levels` deep, each the only child of the one before.
std::string nestedLayout(int levels) {
  // Builds the text in loops, so the depth costs this helper no stack. One level gives {"objects":
  // [{"name": "o", "children": []}]}.
  std::string text = "{\"objects\": [";
  for (int i = 0; i < levels; ++i) text += "{\"name\": \"o\", \"children\": [";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

TEST_F(LayoutTest, NestingIsBoundedWithOneLineHoweverDeep) {
  // A level adds two containers, the object and its "children" array, on top of the outer object
  // and "objects" array: n levels are 2n + 2 deep. With an even limit L, (L - 2) / 2 levels reach
  // exactly L and build, while L / 2 levels reach L + 2 and don't. The largest case would exhaust
  // the stack of a walk that recursed to the bottom before refusing.
  const struct {
    int levels;
    bool builds;
  } cases[] = {{100, true}, {(kMaxLayoutDepth - 2) / 2, true}, {kMaxLayoutDepth / 2, false}, {4000, false},
               {200000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levels);
    LogCapture log;
    auto scene = buildSceneFrom("deep", json::parse(nestedLayout(c.levels)));
    EXPECT_EQ(scene != nullptr, c.builds);
    EXPECT_EQ(log.errorCount(layout_log::kTooDeep), c.builds ? 0 : 1);
  }
}

// Every object's clone source is its own entry in the one layout document,
// not a copy of its subtree: memory in proportion to the layout.
TEST_F(LayoutTest, EveryObjectSharesTheOneLayoutDocument) {
  auto scene = buildSceneFrom("deep", json::parse(nestedLayout(100)));
  ASSERT_NE(scene, nullptr);
  const Object* object = scene->roots().front().get();
  // Starts at 1 because the root is level 0; the 100 nested objects give 99 steps from parent to
  // child.
  for (int depth = 1; depth < 100; ++depth) {
    const Object* child = object->children().front().get();
    ASSERT_NE(child->description(), nullptr);
    // Compares addresses, not contents: an equal copy of the subtree would fail here.
    EXPECT_EQ(child->description(), &object->description()->at("children")[0]) << depth;
    object = child;
  }
}

TEST_F(LayoutTest, ABindingCallsTheOperationByNameWithItsArgument) {
  // The first binding names the component and the other two leave it out, which still finds the
  // operation on the target. The arguments are a number, a string and none.
  const json layout = json::parse(R"({"objects": [
    {"name": "Button", "components": [{"type": "Probe", "fields": {"m_onPress": [
      {"target": "/Ui", "component": "Probe", "op": "add", "arg": 5},
      {"target": "/Ui", "op": "rename", "arg": "renamed"},
      {"target": "/Ui", "op": "ping"}]}}]},
    {"name": "Ui", "components": [{"type": "Probe", "fields": {"m_label": "ui"}}]}
  ]})");
  Scene* scene = open(layout);
  ASSERT_NE(scene, nullptr);
  // Drops the lines written while the screen opened, so that the journal holds just what the press
  // causes.
  test::journal().clear();
  scene->find("Button")->getComponent<Probe>()->press();
  auto* ui = scene->find("Ui")->getComponent<Probe>();
  EXPECT_EQ(ui->m_count, 5);
  EXPECT_EQ(ui->m_label, "renamed");
  // The ping is noted under the new label, which shows that the bindings ran in the order listed,
  // the rename before the ping.
  EXPECT_EQ(test::journal(), (std::vector<std::string>{"renamed:ping"}));
}

TEST_F(LayoutTest, AnArgumentThatDoesNotFitIsRefused) {
  Scene* scene = open({{"objects", {{{"name", "Ui"}, {"components", {{{"type", "Probe"}}}}}}}});
  auto* ui = scene->find("Ui")->getComponent<Probe>();
  LogCapture log;
  // A string for a number and, next, no argument at all: both are refused before the operation
  // runs, so the count stays at 0.
  EXPECT_FALSE(Registry::invoke(*ui, "add", std::string("five")));
  EXPECT_FALSE(Registry::invoke(*ui, "add"));
  EXPECT_EQ(log.errorCount(runtime_log::kArgumentDoesNotFit, "Probe.add"), 2);
  EXPECT_EQ(ui->m_count, 0);
}

TEST_F(LayoutTest, AClonePointsItsOwnReferencesIntoItselfAndStartsItsLife) {
  // "Icon" has no leading slash, so it is looked up below the object that holds the component.
  // That lets the same text lead to a different icon in a copy.
  const json layout = json::parse(R"({"objects": [
    {"name": "List", "children": [
      {"name": "Tile", "components": [{"type": "Probe", "fields": {"m_label": "tile", "m_other": "Icon"}}],
       "children": [{"name": "Icon"}]}]}
  ]})");
  Scene* scene = open(layout);
  Object* tile = scene->find("List/Tile");
  test::journal().clear();
  // The copy is placed under the same parent as the tile, which is why List then has two children.
  Object* copy = tile->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), scene->find("List"));
  EXPECT_EQ(scene->find("List")->children().size(), 2u);
  auto* probe = copy->getComponent<Probe>();
  EXPECT_EQ(probe->m_other, copy->find("Icon"));
  // A copied pointer would still lead to the first tile's icon; the reference has to be resolved
  // afresh from the copy.
  EXPECT_NE(probe->m_other, tile->find("Icon"));
  // No frame has run since the journal was cleared, so created and open happen inside clone(). The
  // label is copied too, so the lines still say "tile".
  EXPECT_EQ(test::journal(), (std::vector<std::string>{"tile:created", "tile:open"}));
}

}  // namespace
}  // namespace pel
