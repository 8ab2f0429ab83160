// The brush preview that shows a stamp's size while the size slider moves.
#include <gtest/gtest.h>

#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "scratch_fixture.h"
#include "screens/scratch/brush_preview.h"
#include "support/ui_input.h"

namespace scratch_test {
namespace {

class BrushPreviewTest : public ScratchScreenTest {
 protected:
  pel::Rect previewOnScreen() {
    auto* rect = object("Canvas/BrushPreview")->getComponent<pel::RectTransform>();
    return rect->screenRect(rect->eventCamera());
  }
  // The on-screen width of what one stamp at the card's middle reveals.
  float stampWidthOnScreen() {
    const glm::vec2 middle = cardPoint(0.5f, 0.5f);
    pel::test::touchFrame(*engine_, pel::TouchPhase::Began, middle);
    pel::test::touchFrame(*engine_, pel::TouchPhase::Stationary, middle);
    pel::test::touchFrame(*engine_, pel::TouchPhase::Ended, middle);
    const std::vector<int> m = mask();
    const int w = card()->RenderTarget->width();
    int lo = w, hi = -1;
    for (std::size_t i = 0; i < m.size(); ++i)
      if (m[i] > 0) {
        lo = std::min(lo, static_cast<int>(i % w));
        hi = std::max(hi, static_cast<int>(i % w));
      }
    const float cardWidth = cardPoint(1.0f, 0.5f).x - cardPoint(0.0f, 0.5f).x;
    return static_cast<float>(hi - lo + 1) * cardWidth / static_cast<float>(w);
  }
};

TEST_F(BrushPreviewTest, MovingTheSliderShowsAStampOfTheNewSizeOverTheCardForAMoment) {
  open();
  EXPECT_FALSE(shown("Canvas/BrushPreview"));
  auto* slider = object(kRows + "BrushRow/BrushSlider")->getComponent<pel::Slider>();
  auto* track = object(kRows + "BrushRow/BrushSlider")->getComponent<pel::RectTransform>();
  const pel::Rect r = track->screenRect(track->eventCamera());
  pel::test::tapAt(*engine_, {r.x + r.width * 0.8f, r.y + r.height * 0.5f});
  ASSERT_GT(slider->value(), 1.5f);
  EXPECT_TRUE(shown("Canvas/BrushPreview"));

  const pel::Rect preview = previewOnScreen();
  const glm::vec2 middle = cardPoint(0.5f, 0.5f);
  EXPECT_NEAR(preview.x + preview.width * 0.5f, middle.x, 1.0f);
  EXPECT_NEAR(preview.y + preview.height * 0.5f, middle.y, 1.0f);
  // The preview is the stamp: as wide as what one stamp reveals (its soft
  // rim may leave the outermost pixels at zero).
  const float stamp = stampWidthOnScreen();
  EXPECT_NEAR(preview.width, stamp, stamp * 0.08f);

  frame(static_cast<int>(pel::BrushPreview::kShowSeconds * 60) + 2);
  EXPECT_FALSE(shown("Canvas/BrushPreview"));
}

}  // namespace
}  // namespace scratch_test
