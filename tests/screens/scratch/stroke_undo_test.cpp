// Undo and redo of strokes on the scratch screen, through its buttons.
#include <gtest/gtest.h>

#include "scratch_fixture.h"
#include "screens/scratch/stroke_undo.h"

namespace scratch_test {
namespace {

const std::string kTools = "Canvas/LeftTools/";

class StrokeUndoTest : public ScratchScreenTest {
 protected:
  pel::StrokeUndo& undo() { return *object("Controller")->getComponent<pel::StrokeUndo>(); }
  // A short stroke somewhere on the card, different for each i.
  void strokeNumber(int i) {
    const float v = 0.1f + 0.8f * static_cast<float>((i * 7) % 19) / 18.0f;
    const float u = 0.1f + 0.5f * static_cast<float>((i * 5) % 11) / 10.0f;
    drag({cardPoint(u, v), cardPoint(u + 0.15f, v + 0.03f), cardPoint(u + 0.3f, v)});
  }
  bool usable(const std::string& button) {
    return object(kTools + button)->getComponent<pel::Button>()->interactable;
  }
};

TEST_F(StrokeUndoTest, FortyStrokesUndoAndRedoToExactlyTheMasksTheyLeft) {
  open();
  EXPECT_FALSE(usable("UndoButton"));
  EXPECT_FALSE(usable("RedoButton"));
  std::vector<std::vector<int>> states{mask()};
  for (int i = 0; i < 40; ++i) {
    // Eraser for a while, and the plain cover for a while: the history
    // spans both switches.
    if (i == 12) tap(kRows + "EraserButton");
    if (i == 20) tap(kRows + "PenButton");
    if (i == 25) tap(kRows + "HidePictureButton");
    strokeNumber(i);
    states.push_back(mask());
  }
  ASSERT_EQ(undo().history().undoCount(), 40);
  EXPECT_TRUE(usable("UndoButton"));
  for (int i = 39; i >= 0; --i) {
    tap(kTools + "UndoButton");
    ASSERT_EQ(mask(), states[i]) << "after undoing stroke " << i + 1;
  }
  EXPECT_FALSE(usable("UndoButton"));
  EXPECT_TRUE(usable("RedoButton"));
  for (int i = 1; i <= 40; ++i) {
    tap(kTools + "RedoButton");
    ASSERT_EQ(mask(), states[i]) << "after redoing stroke " << i;
  }
  EXPECT_FALSE(usable("RedoButton"));
}

TEST_F(StrokeUndoTest, PastTheLimitTheOldestStrokesStayAndAtLeastThirtyTwoUndo) {
  open();
  std::vector<std::vector<int>> states{mask()};
  const int strokes = pel::MaskHistory::kDefaultMaxSteps + 4;
  for (int i = 0; i < strokes; ++i) {
    strokeNumber(i);
    states.push_back(mask());
  }
  ASSERT_GE(pel::MaskHistory::kDefaultMaxSteps, 32);
  for (int i = 0; i < pel::MaskHistory::kDefaultMaxSteps; ++i) tap(kTools + "UndoButton");
  EXPECT_EQ(mask(), states[4]);
  EXPECT_FALSE(usable("UndoButton"));
  tap(kTools + "UndoButton");
  EXPECT_EQ(mask(), states[4]);
}

TEST_F(StrokeUndoTest, TwoFingersTogetherAreOneStepAndANewStrokeDropsTheRedo) {
  open();
  const std::vector<int> clean = mask();
  const glm::vec2 a = cardPoint(0.2f, 0.3f), b = cardPoint(0.2f, 0.7f);
  auto both = [&](pel::TouchPhase phase, float du) {
    pel::InputFrame f;
    f.touches.push_back({0, phase, a + glm::vec2(du, 0)});
    f.touches.push_back({1, phase, b + glm::vec2(du, 0)});
    pel::input().queue(f);
    frame();
  };
  both(pel::TouchPhase::Began, 0);
  for (int i = 1; i <= 5; ++i) both(pel::TouchPhase::Moved, 30.0f * i);
  both(pel::TouchPhase::Ended, 150);
  EXPECT_EQ(undo().history().undoCount(), 1);
  tap(kTools + "UndoButton");
  EXPECT_EQ(mask(), clean);

  strokeNumber(3);
  EXPECT_FALSE(usable("RedoButton"));
  EXPECT_EQ(undo().history().undoCount(), 1);
}

TEST_F(StrokeUndoTest, APatternChoiceALoadAndARestartStartAnEmptyHistory) {
  struct Case {
    const char* name;
    std::vector<std::string> taps;
  };
  const Case cases[] = {
      {"pattern", {kRows + "PatternButton", "Canvas/PatternPanel/Window/Grid/Tile200003"}},
      {"restart", {kRows + "RestartButton", "Canvas/LeavePanel/Window/DiscardButton"}},
      {"load",
       {kRows + "SaveButton", "Canvas/SavePanel/Window/OKButton", kRows + "LoadButton",
        "Canvas/LoadPanel/Window/OKButton"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    strokeNumber(1);
    strokeNumber(2);
    ASSERT_EQ(undo().history().undoCount(), 2);
    for (const std::string& t : c.taps) tap(t);
    frame(2);
    EXPECT_EQ(undo().history().undoCount(), 0);
    EXPECT_FALSE(usable("UndoButton"));
    // The next stroke undoes to the state the change left.
    const std::vector<int> after = mask();
    strokeNumber(5);
    tap(kTools + "UndoButton");
    EXPECT_EQ(mask(), after);
  }
}

}  // namespace
}  // namespace scratch_test
