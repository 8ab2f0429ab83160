// Undo and redo of strokes on the scratch screen, through its buttons.
#include <gtest/gtest.h>

#include "scratch_fixture.h"
#include "screens/scratch/stroke_undo.h"

namespace scratch_test {
namespace {

// Drives strokes through simulated touches and the undo and redo buttons, and compares the whole
// mask after each tap with snapshots taken while drawing. In these tests states[0] is the mask at
// opening and states[i] the mask after i strokes, so undoing stroke i + 1 must give states[i]. The
// step count comes from the history inside the controller's component, while the buttons'
// interactable flags show what the player could press. Each test opens the screen before it uses
// any of the helpers.
const std::string kTools = "Canvas/LeftTools/";

class StrokeUndoTest : public ScratchScreenTest {
 protected:
  // Looked up on every call, so no reference is kept across a second open().
  pel::StrokeUndo& undo() { return *object("Controller")->getComponent<pel::StrokeUndo>(); }
  // A short stroke somewhere on the card, different for each i.
  void strokeNumber(int i) {
    // The multipliers share no factor with 19 or 11, so the start points repeat only after 209
    // strokes. For i = 3, 21 % 19 = 2 gives v of about 0.19 and 15 % 11 = 4 gives u = 0.3. The
    // start u is at most 0.6, so the stroke ends at 0.9 or less, still on the card.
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
  // Only the strokes count: the three tool taps in between added no step.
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
  // Four strokes more than the history holds, so undoing everything it kept must stop at
  // states[4], with the four oldest strokes still on the mask.
  const int strokes = pel::MaskHistory::kDefaultMaxSteps + 4;
  for (int i = 0; i < strokes; ++i) {
    strokeNumber(i);
    states.push_back(mask());
  }
  ASSERT_GE(pel::MaskHistory::kDefaultMaxSteps, 32);
  for (int i = 0; i < pel::MaskHistory::kDefaultMaxSteps; ++i) tap(kTools + "UndoButton");
  EXPECT_EQ(mask(), states[4]);
  EXPECT_FALSE(usable("UndoButton"));
  // One more tap on the button, now disabled, must leave the mask alone.
  tap(kTools + "UndoButton");
  EXPECT_EQ(mask(), states[4]);
}

TEST_F(StrokeUndoTest, TwoFingersTogetherAreOneStepAndANewStrokeDropsTheRedo) {
  open();
  const std::vector<int> clean = mask();
  const glm::vec2 a = cardPoint(0.2f, 0.3f), b = cardPoint(0.2f, 0.7f);
  // Both touches go into one input frame so that the strokes overlap in time; two drag() calls
  // would make two separate strokes.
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
  // The two-finger step was undone just before, so a redo was waiting until this stroke; the count
  // of 1 is the new stroke alone.
  EXPECT_FALSE(usable("RedoButton"));
  EXPECT_EQ(undo().history().undoCount(), 1);
}

// A pattern choice changes no scratch: the history stays whole. A load is a
// step like a stroke, undone back to the strokes before it and redone to
// the loaded state. A confirmed restart starts afresh.
TEST_F(StrokeUndoTest, APatternChoiceKeepsTheHistoryALoadIsAStepAndARestartStartsAfresh) {
  const std::vector<std::string> pattern{kRows + "PatternButton", "Canvas/PatternPanel/Window/Grid/Tile200003"};
  const std::vector<std::string> load{kRows + "LoadButton", "Canvas/LoadPanel/Window/OKButton"};
  const std::vector<std::string> restart{kRows + "RestartButton", "Canvas/LeavePanel/Window/DiscardButton"};
  struct Case {
    const char* name;
    std::vector<std::string> taps;
    int stepsAfter;  // of the three strokes and the change
  };
  const Case cases[] = {{"pattern", pattern, 3}, {"load", load, 4}, {"restart", restart, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    std::vector<std::vector<int>> states{mask()};
    strokeNumber(1);
    states.push_back(mask());
    // Saved after the first stroke, so a later load must give states[1]. Saving is no step itself:
    // the count below is still 3.
    tap(kRows + "SaveButton");
    tap("Canvas/SavePanel/Window/OKButton");
    strokeNumber(2);
    states.push_back(mask());
    strokeNumber(3);
    states.push_back(mask());
    ASSERT_EQ(undo().history().undoCount(), 3);
    for (const std::string& t : c.taps) tap(t);
    frame(2);
    const std::vector<int> changed = mask();
    EXPECT_EQ(undo().history().undoCount(), c.stepsAfter);
    EXPECT_EQ(usable("UndoButton"), c.stepsAfter > 0);
    if (c.stepsAfter == 4) {
      ASSERT_EQ(changed, states[1]) << "the load puts the saved state in place";
      tap(kTools + "UndoButton");
      EXPECT_EQ(mask(), states[3]) << "undoing the load brings back what it replaced";
    }
    // Skipped after a restart, which leaves nothing to undo. In the load case the load itself is
    // already undone here, so both remaining cases start from states[3].
    for (int i = 2; i >= 0 && c.stepsAfter >= 3; --i) {
      tap(kTools + "UndoButton");
      ASSERT_EQ(mask(), states[i]) << "after undoing stroke " << i + 1;
    }
    if (c.stepsAfter == 4) {
      // Everything is undone by now, so three redos bring back the strokes and the fourth the
      // load.
      for (int i = 1; i <= 3; ++i) tap(kTools + "RedoButton");
      EXPECT_EQ(mask(), states[3]);
      tap(kTools + "RedoButton");
      EXPECT_EQ(mask(), changed) << "redoing the load";
      EXPECT_FALSE(usable("RedoButton"));
    }
    // The next stroke undoes to where the change left the mask.
    if (c.stepsAfter == 0) {
      const std::vector<int> fresh = mask();
      strokeNumber(5);
      tap(kTools + "UndoButton");
      EXPECT_EQ(mask(), fresh);
    }
  }
}

}  // namespace
}  // namespace scratch_test
