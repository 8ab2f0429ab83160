// The scratch screen's live progress, its celebration and the optional
// reveal of the rest of the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "deployment/deployment.h"
#include "engine/erase_progress.h"
#include "platform/storage/preferences.h"
#include "scratch_fixture.h"
#include "screens/scratch/progress_display.h"
#include "screens/scratch/stroke_undo.h"
#include "screens/scratch/time_lapse.h"
#include "state/finished_pictures.h"

namespace scratch_test {
namespace {

class ProgressDisplayTest : public ScratchScreenTest {
 protected:
  ~ProgressDisplayTest() override { pel::setDeployment(saved_); }
  pel::ProgressDisplay& display() { return *object("Controller")->getComponent<pel::ProgressDisplay>(); }
  EraseProgress& progress() { return *object("Card")->getComponent<EraseProgress>(); }
  std::string label() { return object("Canvas/LeftTools/ProgressBadge/Label")->getComponent<pel::Text>()->text; }
  static std::string percentOf(float value) {
    return std::to_string(value >= 1.0f ? 100 : static_cast<int>(std::floor(value * 100.0f))) + "%";
  }
  // Everything scratched away by code, and the measure that sees it.
  void revealAll() {
    card()->FillInstantly();
    progress().UpdateProgress();
  }
  pel::Deployment saved_ = pel::deployment();
};

TEST_F(ProgressDisplayTest, ThePercentageFollowsTheGpuMeasureOnlyWhenTheMaskChanged) {
  open();
  EXPECT_EQ(label(), "0%");
  strokeAcross(0.5f);
  frame();
  ASSERT_TRUE(progress().MeasuresLines());
  const float measured = progress().GetLineProgress();
  ASSERT_GT(measured, 0.0f);
  EXPECT_EQ(label(), percentOf(measured));

  // Frames without a change measure nothing and leave the text alone.
  object("Canvas/LeftTools/ProgressBadge/Label")->getComponent<pel::Text>()->text = "untouched";
  frame(5);
  EXPECT_EQ(label(), "untouched");
  strokeAcross(0.3f);
  frame();
  EXPECT_GT(progress().GetLineProgress(), measured);
  EXPECT_EQ(label(), percentOf(progress().GetLineProgress()));
}

// The gallery's finished mark stands for a saved finished state: a finish
// is marked when it is saved, and unmarked when a less revealed state is
// saved over it.
TEST_F(ProgressDisplayTest, AFullRevealCelebratesOnceAndIsMarkedFinishedOnlyWhenSaved) {
  auto save = [&] {
    tap(kRows + "SaveButton");
    tap("Canvas/SavePanel/Window/OKButton");
  };
  open();
  EXPECT_FALSE(pel::isFinished(100000));
  revealAll();
  EXPECT_EQ(label(), "100%");
  EXPECT_EQ(display().celebrations(), 1);
  EXPECT_TRUE(shown("Canvas/Celebration"));
  EXPECT_FALSE(pel::isFinished(100000)) << "not saved, not marked";
  save();
  EXPECT_TRUE(pel::isFinished(100000));
  pel::Preferences stored(pel::prefs().file());
  ASSERT_TRUE(stored.load());
  EXPECT_EQ(stored.getInt(pel::finishedKey(100000)), 1);

  frame(static_cast<int>(pel::ProgressDisplay::kCelebrationSeconds * 60) + 2);
  EXPECT_FALSE(shown("Canvas/Celebration"));

  // Measuring the full picture again, even after a mode switch re-arms the
  // completion, celebrates nothing more.
  tap(kRows + "EraserButton");
  tap(kRows + "PenButton");
  revealAll();
  EXPECT_EQ(display().celebrations(), 1);

  // Painting a little cover back keeps the drawing revealed; painting back
  // enough of its lines, then revealing everything, is a new finish.
  tap(kRows + "EraserButton");
  strokeAcross(0.5f);
  frame();
  ASSERT_GE(progress().GetLineProgress(), pel::ProgressDisplay::kFinishedAt);
  save();
  EXPECT_TRUE(pel::isFinished(100000)) << "still a finish by the drawing's share";
  tap(kRows + "PenButton");
  revealAll();
  EXPECT_EQ(display().celebrations(), 1);
  tap(kRows + "EraserButton");
  card()->ClearInstantly();
  progress().UpdateProgress();
  EXPECT_EQ(label(), "0%");
  save();
  EXPECT_FALSE(pel::isFinished(100000)) << "the saved state is no longer a finish";
  tap(kRows + "PenButton");
  revealAll();
  EXPECT_EQ(display().celebrations(), 2);
}

// A load measures at once: the percentage is the loaded state's, also over a
// picture already finished (its completion is re-armed).
TEST_F(ProgressDisplayTest, TheLoadedStatesPercentageShowsRightAfterTheLoad) {
  auto save = [&] {
    tap(kRows + "SaveButton");
    tap("Canvas/SavePanel/Window/OKButton");
  };
  auto load = [&] {
    tap(kRows + "LoadButton");
    tap("Canvas/LoadPanel/Window/OKButton");
    frame();
  };
  open();
  for (float v : {0.3f, 0.5f, 0.7f}) strokeAcross(v);
  frame();
  const std::string saved = label();
  ASSERT_NE(saved, "0%");
  save();

  tap(kRows + "RestartButton");
  frame();
  ASSERT_EQ(label(), "0%");
  load();
  EXPECT_EQ(label(), saved) << "after a fresh start";

  revealAll();
  ASSERT_EQ(label(), "100%");
  load();
  EXPECT_EQ(label(), saved) << "over a finished picture";
}

TEST_F(ProgressDisplayTest, EraserModeCompletingAtZeroIsNoFinish) {
  open();
  strokeAcross(0.5f);
  frame();
  tap(kRows + "EraserButton");
  card()->ClearInstantly();
  progress().UpdateProgress();
  EXPECT_EQ(label(), "0%");
  EXPECT_EQ(display().celebrations(), 0);
  EXPECT_FALSE(pel::isFinished(100000));
}

TEST_F(ProgressDisplayTest, TheRestRevealsItselfPastTheConfiguredShareAndNeverByDefault) {
  struct Case {
    const char* name;
    float autoRevealAt;
    bool revealed;
  };
  const Case cases[] = {{"off by default", 0.0f, false}, {"past a share of 1 %", 0.01f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pel::Deployment values = saved_;
    values.autoRevealAt = c.autoRevealAt;
    pel::setDeployment(values);
    open();
    strokeAcross(0.5f);
    frame(static_cast<int>(pel::ProgressDisplay::kAutoRevealSeconds * 60) + 3);
    bool everything = true;
    for (int v : mask()) everything = everything && v == 255;
    EXPECT_EQ(everything, c.revealed);
    EXPECT_EQ(display().celebrations(), c.revealed ? 1 : 0);
    // The reveal is a step of its own after the stroke.
    auto* undo = object("Controller")->getComponent<pel::StrokeUndo>();
    EXPECT_EQ(undo->history().undoCount(), c.revealed ? 2 : 1);
  }
}

// A reveal from a high share, ending while the finger is still down: the
// cover fades through levels that leave the whole card's measure rounded to
// its end (most of the mask already scratched, the rest one step short)
// before the fill, so the card completes there; the badge must still take
// the filled card's share, not stay on the lines' share of that moment (99%)
// under the celebration.
TEST_F(ProgressDisplayTest, ARevealFromAHighShareDuringAStrokeEndsAtOneHundredPercent) {
  pel::Deployment values = saved_;
  values.autoRevealAt = 0.85f;
  pel::setDeployment(values);
  open();
  // One touch zig-zagging down the card, row by row, long enough to carry
  // the whole reveal.
  std::vector<glm::vec2> zigzag;
  for (int row = 0; row < 50; ++row)
    for (int i = 0; i <= 8; ++i) {
      const float u = (row % 2 == 0 ? i : 8 - i) / 8.0f;
      zigzag.push_back(cardPoint(u, 0.99f - 0.02f * static_cast<float>(row)));
    }
  drag(zigzag);
  frame(static_cast<int>(pel::ProgressDisplay::kAutoRevealSeconds * 60) + 3);
  const std::vector<int> revealed = mask();
  ASSERT_TRUE(std::all_of(revealed.begin(), revealed.end(), [](int v) { return v == 255; }));
  EXPECT_EQ(display().celebrations(), 1);
  EXPECT_EQ(progress().GetLineProgress(), 1.0f);
  EXPECT_EQ(label(), "100%");
}

// Undoing the reveal goes back to the stroke that reached the share, and it
// stays there: the measure is still past the share, but no scratching rose
// to it. Redoing the stroke is no scratching either; redoing the reveal
// completes the picture again. The time-lapse drops and restores the fill
// with the undo history.
TEST_F(ProgressDisplayTest, AnAutoRevealIsUndoneAndRedoneLikeAStrokeAndDoesNotComeBackByItself) {
  pel::Deployment values = saved_;
  values.autoRevealAt = 0.01f;
  pel::setDeployment(values);
  open();
  const std::vector<int> clean = mask();
  strokeAcross(0.5f);
  const int revealFrames = static_cast<int>(pel::ProgressDisplay::kAutoRevealSeconds * 60) + 3;
  frame(revealFrames);
  const std::vector<int> revealed = mask();
  ASSERT_TRUE(std::all_of(revealed.begin(), revealed.end(), [](int v) { return v == 255; }));
  auto& lapse = *object("Controller")->getComponent<pel::TimeLapse>();
  ASSERT_EQ(lapse.recording().events().back().kind, pel::StrokeEvent::Kind::Fill);

  tap("Canvas/LeftTools/UndoButton");
  const std::vector<int> stroke = mask();
  EXPECT_NE(stroke, revealed);
  EXPECT_NE(stroke, clean);
  EXPECT_NE(lapse.recording().events().back().kind, pel::StrokeEvent::Kind::Fill);
  frame(revealFrames);
  EXPECT_EQ(mask(), stroke) << "the reveal came back by itself";
  EXPECT_NE(label(), "100%");

  tap("Canvas/LeftTools/UndoButton");
  EXPECT_EQ(mask(), clean);
  tap("Canvas/LeftTools/RedoButton");
  frame(revealFrames);
  EXPECT_EQ(mask(), stroke);
  tap("Canvas/LeftTools/RedoButton");
  EXPECT_EQ(mask(), revealed);
  EXPECT_EQ(label(), "100%");
  EXPECT_EQ(lapse.recording().events().back().kind, pel::StrokeEvent::Kind::Fill);
}

}  // namespace
}  // namespace scratch_test
