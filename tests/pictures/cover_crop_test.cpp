// The framing of a picture into the cards' 2:3 shape.
#include "pictures/cover_crop.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

void expectWindow(glm::vec4 got, glm::vec4 want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "component " << i;
}

TEST(CoverCrop, FitsTheLargestWindowOfTheCardsShape) {
  const struct {
    const char* name;
    int width, height;
    glm::vec4 window;
  } cases[] = {
      {"wide photo 4:3 keeps its height", 400, 300, {0.25f, 0.0f, 0.5f, 1.0f}},
      {"tall screenshot 9:19.5 keeps its width", 900, 1950, {0.0f, 0.5f - 900.0f / 1950.0f * 0.75f, 1.0f, 900.0f / 1950.0f * 1.5f}},
      {"a card's own shape is all of it", 720, 1080, {0.0f, 0.0f, 1.0f, 1.0f}},
      {"one pixel", 1, 1, {1.0f / 6.0f, 0.0f, 2.0f / 3.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectWindow(window({}, c.width, c.height), c.window);
  }
}

TEST(CoverCrop, ZoomAndShiftStayInsideThePicture) {
  // Zoomed twice into a square picture: a window of a third by a half.
  expectWindow(window({{0.5f, 0.5f}, 2.0f}, 600, 600), {1.0f / 3.0f, 0.25f, 1.0f / 3.0f, 0.5f});
  // A centre past the edge is moved in; a zoom out of range is clamped.
  expectWindow(window({{1.0f, 0.0f}, 2.0f}, 600, 600), {2.0f / 3.0f, 0.0f, 1.0f / 3.0f, 0.5f});
  expectWindow(window({{0.5f, 0.5f}, 0.2f}, 600, 600), window({}, 600, 600));
  EXPECT_FLOAT_EQ(clamped({{0.5f, 0.5f}, 9.0f}, 600, 600).zoom, CoverFrame::kMaxZoom);
}

TEST(CoverCrop, DragMovesThePictureWithTheFinger) {
  // Zoomed in, a drag of a tenth of the cover to the right shows more of the left.
  const CoverFrame start{{0.5f, 0.5f}, 2.0f};
  const CoverFrame moved = dragged(start, {0.1f, 0.0f}, 600, 600);
  EXPECT_NEAR(moved.centre.x, 0.5f - 0.1f / 3.0f, 1e-5f);
  EXPECT_NEAR(moved.centre.y, 0.5f, 1e-5f);
  // Unzoomed, a square picture cannot move up or down, only sideways.
  const CoverFrame fitted = dragged({}, {0.0f, 0.5f}, 600, 600);
  EXPECT_NEAR(fitted.centre.y, 0.5f, 1e-5f);
  // Far past the edge it stops there.
  EXPECT_NEAR(dragged(start, {-5.0f, 0.0f}, 600, 600).centre.x, 1.0f - 1.0f / 6.0f, 1e-5f);
}

}  // namespace
}  // namespace pel
