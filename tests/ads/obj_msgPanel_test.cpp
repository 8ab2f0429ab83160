// obj_msgPanel: openPanl sets the line and shows the panel, hidePanl hides it.
#include "screens/gallery/obj_msgPanel.h"

#include "ads_fixture.h"

namespace ads_test {
namespace {

using MsgPanel = AdsTest;

TEST_F(MsgPanel, OpenSetsTheLineEvenWhenShownAndHideHides) {
  openScreen();
  auto* msg = panel->getComponent<obj_msgPanel>();
  msg->openPanl("Failed to save data");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(panelText->text, "Failed to save data");
  msg->openPanl("");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(panelText->text, "");
  ASSERT_TRUE(pel::Registry::invoke(*msg, "hidePanl"));
  EXPECT_FALSE(panel->activeSelf());
  ASSERT_TRUE(pel::Registry::invoke(*msg, "openPanl", std::string("bound")));
  EXPECT_EQ(panelText->text, "bound");
}

}  // namespace
}  // namespace ads_test
