// The scratch screen follows the screen size as a phone's rotation or a
// window resize changes it: after each change the card stays on the screen,
// clear of the banner and of every control, and a drag scratches the card
// where the finger went.
#include <gtest/gtest.h>

#include "platform/ads/ad_network.h"
#include "platform/ads/local/ad_layout.h"
#include "platform/runtime/screen.h"
#include "platform/ui/graphic.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/rect_transform.h"
#include "scratch_fixture.h"

namespace scratch_test {
namespace {

struct Size {
  int width, height;
};

class WindowSizeTest : public ScratchScreenTest {
 protected:
  void resize(Size s) {
    ASSERT_TRUE(pel::test::glContext().resize(s.width, s.height));
    ASSERT_EQ(pel::screen::width(), s.width);
    frame();
  }
  // The card's picture on the screen.
  pel::Rect cardRect() {
    const glm::vec2 a = cardPoint(0.0f, 0.0f), b = cardPoint(1.0f, 1.0f);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }
  pel::Rect uiRect(const std::string& path) {
    auto* r = object(path)->getComponent<pel::RectTransform>();
    return r->screenRect(r->eventCamera());
  }
  static bool overlap(const pel::Rect& a, const pel::Rect& b) {
    return a.x < b.xMax() - 0.5f && b.x < a.xMax() - 0.5f && a.y < b.yMax() - 0.5f && b.y < a.yMax() - 0.5f;
  }
};

TEST_F(WindowSizeTest, AfterEveryResizeTheCardIsUncoveredAndADragLandsUnderTheFinger) {
  open();
  // Tablet, square and landscape windows, and tall and landscape phones (390 x 844
  // and 412 x 915 CSS pixels at a device pixel ratio of 3, and turned).
  for (Size s : {Size{768, 1024}, Size{1080, 1920}, Size{1080, 1080}, Size{1280, 720}, Size{1170, 2532},
                 Size{1236, 2745}, Size{2532, 1170}, Size{540, 960}}) {
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
    resize(s);
    const pel::Rect onScreen = cardRect();
    EXPECT_GE(onScreen.x, 0.0f);
    EXPECT_GE(onScreen.y, 0.0f);
    EXPECT_LE(onScreen.xMax(), float(s.width));
    EXPECT_LE(onScreen.yMax(), float(s.height));
    EXPECT_GT(onScreen.height, s.height * 0.4f) << "the picture keeps a good part of the screen";

    const pel::ads::PixelRect b =
        pel::ads::bannerRect(pel::ads::AdSize::banner(), pel::ads::AdPosition::Top, s.width, s.height);
    EXPECT_FALSE(overlap(onScreen, {b.x, b.y, b.width, b.height})) << "the banner covers the card";
    EXPECT_FALSE(overlap(onScreen, uiRect(kUiPanel))) << "the control panel covers the card";
    for (int i = 0; i <= 6; ++i)
      for (int j = 0; j <= 6; ++j) {
        const glm::vec2 p = cardPoint(i / 6.0f, j / 6.0f);
        const pel::Graphic* over = pel::raycastUi(p).graphic;
        EXPECT_TRUE(over == nullptr) << over->object().path() << " lies over the card at (" << i / 6.0f << ", "
                                     << j / 6.0f << ")";
      }

    card()->ClearInstantly();
    strokeAcross(0.5f);
    EXPECT_EQ(maskAt(0.5f, 0.5f), 255) << "the stroke is where the finger went";
    EXPECT_EQ(maskAt(0.3f, 0.5f), 255);
    EXPECT_EQ(maskAt(0.5f, 0.8f), 0) << "and nowhere else";
    EXPECT_EQ(maskAt(0.5f, 0.2f), 0);
  }
}

}  // namespace
}  // namespace scratch_test
