// obj_toast: shown with its text, fading in and out on the runtime's clock,
// hidden after its seconds.
#include "panels/obj_toast.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "panels/register_types.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/layout.h"
#include "platform/runtime/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/register_types.h"
#include "platform/ui/text.h"

namespace {

// The test runs on frame time alone: each wait is a count of engine frames, so the limits below
// hold whatever the speed of the machine. The times add up from the first show: 0.1, 0.3, 1.9 and
// 2.1 s against an m_seconds of 2.
TEST(Toast, FadesInStaysFadesOutAndHides) {
  pel::registerUiTypes();
  pel::registerPanelTypes();
  pel::Engine engine;
  // Toast starts inactive in the layout, so the activeSelf() check after show() proves that show()
  // itself switches the object on.
  engine.openScene(pel::buildSceneFrom("toast", nlohmann::json::parse(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform"}], "children": [
      {"name": "Toast", "active": false, "components": [
         {"type": "RectTransform"}, {"type": "Image", "fields": {"color": [0, 0, 0, 0.8]}},
         {"type": "obj_toast", "fields": {"m_text": "Text", "m_seconds": 2}}],
       "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})")));
  pel::Object* object = engine.scene()->find("Canvas/Toast");
  auto* toast = object->getComponent<obj_toast>();
  auto* back = object->getComponent<pel::Image>();
  auto* text = engine.scene()->find("Canvas/Toast/Text")->getComponent<pel::Text>();
  auto step = [&](double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame count, so a product just under a
    // whole number does not lose a frame: 1.6 s gives 160 frames of 0.01 s.
    for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5); ++i) engine.runFrame(0.01);
  };

  toast->show("Saved");
  EXPECT_TRUE(object->activeSelf());
  EXPECT_EQ(text->text, "Saved");
  EXPECT_FLOAT_EQ(back->color.a, 0.0f) << "it fades in, it does not pop";
  step(0.1);
  EXPECT_GT(toast->opacity(), 0.2f);
  EXPECT_LT(toast->opacity(), 0.8f);
  step(0.2);
  EXPECT_FLOAT_EQ(toast->opacity(), 1.0f);
  EXPECT_FLOAT_EQ(back->color.a, 0.8f) << "the layout's alpha at full";
  EXPECT_FLOAT_EQ(text->color.a, 1.0f);
  // This reaches 1.9 s, still inside the 2 s, so the fade out has begun but the object must stay
  // active; the next 0.2 s passes the end.
  step(1.6);
  EXPECT_LT(toast->opacity(), 1.0f) << "fading out";
  EXPECT_TRUE(object->activeSelf());
  step(0.2);
  EXPECT_FALSE(object->activeSelf());

  // Shown again: fades in from nothing; a second show while up stays up.
  toast->show("Shared");
  step(0.3);
  // No frame runs between this show and the opacity check, so show() must itself leave a toast
  // that is already up at full opacity.
  toast->show("Shared again");
  EXPECT_FLOAT_EQ(toast->opacity(), 1.0f);
  step(1.5);
  EXPECT_TRUE(object->activeSelf()) << "the newer show started the time again";
  EXPECT_EQ(text->text, "Shared again");
}

}  // namespace
