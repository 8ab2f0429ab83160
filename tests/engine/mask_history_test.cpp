// Undo and redo of mask rectangles on the real GL context, and the exact
// region copy they are built on.
#include "engine/mask_history.h"

#include <gtest/gtest.h>

#include "platform/render/command_list.h"
#include "support/gl_fixture.h"

namespace {

using pel::PixelRect;
using pel::RenderTarget;

class MaskHistoryTest : public pel::test::GlTest {
 protected:
  static std::shared_ptr<RenderTarget> filled(int w, int h, glm::vec4 colour) {
    auto target = RenderTarget::create(w, h);
    pel::CommandList list;
    list.setRenderTarget(target);
    list.clearColor(colour);
    list.execute();
    return target;
  }
  // Paints a rectangle of `target` one colour, as a stroke would.
  static void paint(const std::shared_ptr<RenderTarget>& target, PixelRect r, int value) {
    // A clear to value / 255 lands on exactly that byte, so 90 reads back as 90. Painting through
    // copyRegion makes the history tests rest on the region copy test.
    auto patch = filled(r.width, r.height, glm::vec4(value / 255.0f));
    pel::copyRegion(*patch, {0, 0, r.width, r.height}, *target, {r.x, r.y});
  }
  static std::vector<int> red(const std::shared_ptr<RenderTarget>& target) {
    std::vector<int> out;
    for (const glm::u8vec4& p : readPixels(target)) out.push_back(p.r);
    return out;
  }
};

TEST_F(MaskHistoryTest, ARegionCopyIsExactAndClippedToBothTargets) {
  struct Case {
    const char* name;
    PixelRect region;
    glm::ivec2 at;
    PixelRect expectedChanged;  // in the destination
  };
  // Clipping the source moves the destination too: {-3, -2, 5, 5} to (4, 4) loses 3 columns and 2
  // rows, so the remaining 2 x 3 pixels land at (7, 6). A destination starting at row 13 of 16 has
  // room for 3 of 6 rows.
  const Case cases[] = {
      {"inside", {2, 3, 4, 5}, {10, 1}, {10, 1, 4, 5}},
      {"source past its right edge", {12, 0, 8, 2}, {0, 0}, {0, 0, 4, 2}},
      {"source before its origin", {-3, -2, 5, 5}, {4, 4}, {7, 6, 2, 3}},
      {"destination past its top", {0, 0, 6, 6}, {0, 13}, {0, 13, 6, 3}},
      {"nothing left", {0, 0, 4, 4}, {20, 20}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto from = filled(16, 16, glm::vec4(200 / 255.0f));
    auto to = filled(16, 16, glm::vec4(0.0f));
    pel::copyRegion(*from, c.region, *to, c.at);
    const std::vector<int> pixels = red(to);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool inside = !c.expectedChanged.empty() && x >= c.expectedChanged.x &&
                            x < c.expectedChanged.x + c.expectedChanged.width && y >= c.expectedChanged.y &&
                            y < c.expectedChanged.y + c.expectedChanged.height;
        ASSERT_EQ(pixels[y * 16 + x], inside ? 200 : 0) << x << ", " << y;
      }
  }
}

TEST_F(MaskHistoryTest, UndoAndRedoWalkTheStepsBackAndForthExactly) {
  auto mask = filled(64, 48, glm::vec4(0.0f));
  pel::MaskHistory history;
  history.reset(mask);
  // states[i] is the mask after i strokes, so undoing step i must give back states[i - 1].
  std::vector<std::vector<int>> states{red(mask)};
  // The first two overlap from 5 to 9 in x and y, so undoing the second has to bring back 90
  // there, not 0. The third ends exactly at the mask's corner.
  const PixelRect strokes[] = {{0, 0, 10, 10}, {5, 5, 30, 8}, {40, 30, 24, 18}, {3, 20, 50, 4}};
  int value = 40;
  for (const PixelRect& r : strokes) {
    // The values run 90, 140, 190, 240. touch() comes after the pixels have changed, so the old
    // ones must come from the history's own copy of the mask.
    paint(mask, r, value += 50);
    history.touch(r);
    history.endStroke();
    states.push_back(red(mask));
  }
  ASSERT_EQ(history.undoCount(), 4);
  for (int i = 3; i >= 0; --i) {
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(red(mask), states[i]) << "after undoing step " << i + 1;
  }
  EXPECT_FALSE(history.undo());
  for (int i = 1; i <= 4; ++i) {
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(red(mask), states[i]) << "after redoing step " << i;
  }
  EXPECT_FALSE(history.redo());

  // Undo twice, then a new stroke: the undone steps are gone.
  history.undo();
  history.undo();
  paint(mask, {1, 1, 2, 2}, 9);
  history.touch({1, 1, 2, 2});
  history.endStroke();
  EXPECT_EQ(history.redoCount(), 0);
  EXPECT_EQ(history.undoCount(), 3);
  ASSERT_TRUE(history.undo());
  EXPECT_EQ(red(mask), states[2]);
}

TEST_F(MaskHistoryTest, TheOldestStepsGoFirstPastTheStepAndByteLimits) {
  auto mask = filled(32, 32, glm::vec4(0.0f));
  struct Case {
    const char* name;
    int maxSteps;
    std::size_t maxBytes;
    int kept;
  };
  // Each step below is 8 x 8 pixels, 256 bytes.
  const Case cases[] = {{"step limit", 3, 1u << 20, 3}, {"byte limit", 100, 5 * 256, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pel::MaskHistory history(c.maxSteps, c.maxBytes);
    history.reset(mask);
    for (int i = 0; i < 8; ++i) {
      // The last square ends at 21 + 8 = 29, inside the 32 pixels, so no step is clipped and each
      // costs its full 256 bytes.
      paint(mask, {i * 3, i * 3, 8, 8}, 10 + i);
      history.touch({i * 3, i * 3, 8, 8});
      history.endStroke();
    }
    EXPECT_EQ(history.undoCount(), c.kept);
    // The mask copy counts besides the steps: 4096 + 3 * 256 = 4864, then 4096 + 5 * 256 = 5376.
    // The byte limit covers the steps alone; 1280 would not even hold the copy.
    EXPECT_EQ(history.bytes(), 32u * 32 * 4 + static_cast<std::size_t>(c.kept) * 256);
  }
}

TEST_F(MaskHistoryTest, AStrokeThatTouchedNothingOrAnInvalidMaskKeepsNoStep) {
  pel::MaskHistory history;
  history.reset(filled(8, 8, glm::vec4(0.0f)));
  history.touch({20, 20, 4, 4});  // wholly outside the mask
  history.endStroke();
  EXPECT_EQ(history.undoCount(), 0);

  // A 0 x 0 target leaves nothing to copy: the stroke is ignored, and bytes() drops to 0 because
  // the earlier mask's copy is gone too.
  history.reset(RenderTarget::create(0, 0));
  history.touch({0, 0, 4, 4});
  history.endStroke();
  EXPECT_EQ(history.undoCount(), 0);
  EXPECT_FALSE(history.undo());
  EXPECT_EQ(history.bytes(), 0u);
}

}  // namespace
