// obj_msgPanel: openPanl sets the line and shows the panel, hidePanl hides it.
#include "panels/obj_msgPanel.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "panels/register_types.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/layout.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/scene.h"
#include "platform/ui/register_types.h"
#include "platform/ui/text.h"

namespace {

// Covers the panel both through direct calls and through calls by method name in the registry. The
// panel starts inactive, so the first openPanl has to activate it as well as set the text.
TEST(MsgPanel, OpenSetsTheLineEvenWhenShownAndHideHides) {
  pel::registerUiTypes();
  pel::registerPanelTypes();
  pel::Engine engine;
  engine.openScene(pel::buildSceneFrom("panels", nlohmann::json::parse(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform"}], "children": [
      {"name": "MsgPanel", "active": false, "components": [
         {"type": "RectTransform"}, {"type": "obj_msgPanel", "fields": {"m_expText": "Text"}}],
       "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})")));
  // These raw pointers belong to the engine's scene and stay valid because the test opens no other
  // one.
  pel::Object* panel = engine.scene()->find("Canvas/MsgPanel");
  auto* text = engine.scene()->find("Canvas/MsgPanel/Text")->getComponent<pel::Text>();
  auto* msg = panel->getComponent<obj_msgPanel>();

  msg->openPanl("Failed to save data");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(text->text, "Failed to save data");
  // The panel is already shown here: an empty line has to replace the old text without hiding the
  // panel.
  msg->openPanl("");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(text->text, "");
  ASSERT_TRUE(pel::Registry::invoke(*msg, "hidePanl"));
  EXPECT_FALSE(panel->activeSelf());
  // Runs after hidePanl, and shows that the argument reaches the method when it is called by name.
  ASSERT_TRUE(pel::Registry::invoke(*msg, "openPanl", std::string("bound")));
  EXPECT_EQ(text->text, "bound");
}

}  // namespace
