// The time-lapse: strokes kept since opening, replayed onto a clean cover,
// saved beside a state and read back after a load.
#include <gtest/gtest.h>

#include "engine/engine_log.h"
#include "platform/render/png.h"
#include "platform/storage/files.h"
#include "screens/scratch/artwork_export.h"
#include "scratch_fixture.h"
#include "screens/scratch/time_lapse.h"

namespace scratch_test {
namespace {

class TimeLapseTest : public ScratchScreenTest {
 protected:
  pel::TimeLapse& lapse() { return *object("Controller")->getComponent<pel::TimeLapse>(); }
  // Runs the replay to its end; the frames it took.
  int replayToTheEnd() {
    tap("Canvas/RightTools/ReplayButton");
    // The limit of 2000 frames keeps a replay that never ends from hanging the run. If the button
    // started no replay, the loop is skipped and 0 is returned.
    int frames = 0;
    while (lapse().replaying() && frames < 2000) {
      frame();
      ++frames;
    }
    return frames;
  }
  void save() {
    tap(kRows + "SaveButton");
    tap("Canvas/SavePanel/Window/OKButton");
  }
  void load() {
    tap(kRows + "LoadButton");
    tap("Canvas/LoadPanel/Window/OKButton");
  }
  // Strokes in both modes and at two brush sizes.
  void scratchAFewStrokes() {
    strokeAcross(0.5f);
    strokeAcross(0.3f, 0.1f, 0.9f);
    tap(kRows + "EraserButton");
    strokeAcross(0.45f, 0.3f, 0.7f);
    tap(kRows + "PenButton");
    // Set on the card directly and left at 1.8, so a replay passes through strokes of the earlier
    // size and has to end with this one.
    card()->BrushScale = glm::vec2(1.8f);
    drag({cardPoint(0.5f, 0.1f), cardPoint(0.52f, 0.5f), cardPoint(0.5f, 0.9f)});
  }
};

// The press is handled after the replay's own tick of that frame, so a window
// that draws on demand would otherwise sleep on the replay's first frame.
TEST_F(TimeLapseTest, PressingReplayAsksForTheNextFrame) {
  open();
  scratchAFewStrokes();
  frame(3);
  tap("Canvas/RightTools/ReplayButton");
  ASSERT_TRUE(lapse().replaying());
  EXPECT_LE(engine_->nextFrameDue(), engine_->time());
}

TEST_F(TimeLapseTest, AReplayRedrawsFromACleanCoverFasterAndEndsOnTheSameMask) {
  open();
  const int before = static_cast<int>(lapse().recording().events().size());
  EXPECT_EQ(before, 0);
  scratchAFewStrokes();
  const std::vector<int> made = mask();
  const glm::vec2 scale = card()->BrushScale;

  tap("Canvas/RightTools/ReplayButton");
  ASSERT_TRUE(lapse().replaying());
  EXPECT_FALSE(card()->InputEnabled);
  frame();
  int frames = 1;
  EXPECT_NE(mask(), made) << "the replay starts on a clean cover";
  while (lapse().replaying() && frames < 2000) {
    frame();
    ++frames;
  }
  EXPECT_FALSE(lapse().replaying());
  EXPECT_EQ(mask(), made);
  // The replay must take less than half the recorded frames: if the last event lies at frame 100,
  // that is 49 or fewer.
  EXPECT_LT(frames, lapse().recording().events().back().frame / 2);
  // The pen button was tapped last and its mode is Erase; the eraser stroke replayed before it
  // must not leave its own mode behind.
  EXPECT_EQ(card()->Mode(), ScratchMode::Erase);
  EXPECT_EQ(card()->BrushScale, scale);
  EXPECT_TRUE(card()->InputEnabled);
}

// Whatever reads or changes the picture during a replay first ends it and
// puts the real picture back: the action then sees and changes that picture,
// never the half-replayed one.
TEST_F(TimeLapseTest, ActionsDuringAReplayEndItAndWorkOnTheRealPicture) {
  // A replay halfway through: the mask shows a fragment of the strokes.
  auto midReplay = [&] {
    tap("Canvas/RightTools/ReplayButton");
    frame();
    ASSERT_TRUE(lapse().replaying());
  };
  auto stateRed = [&] {
    std::vector<std::uint8_t> bytes;
    pel::files::readBytes(stateFile(), bytes);
    auto texture = pel::png::decodeTexture(bytes);
    std::vector<int> red;
    if (!texture) return red;
    const std::vector<std::uint8_t> rgba = texture->rgba8();
    for (std::size_t i = 0; i < rgba.size(); i += 4) red.push_back(rgba[i]);
    return red;
  };

  {
    SCOPED_TRACE("save and load read the real picture");
    pel::test::TempDataFolder data;
    open();
    scratchAFewStrokes();
    const std::vector<int> real = mask();
    midReplay();
    ASSERT_NE(mask(), real);
    save();
    EXPECT_FALSE(lapse().replaying());
    EXPECT_EQ(mask(), real);
    EXPECT_EQ(stateRed(), real) << "the whole picture is saved";
    strokeAcross(0.85f);
    midReplay();
    load();
    EXPECT_FALSE(lapse().replaying());
    EXPECT_EQ(mask(), real);
  }
  {
    SCOPED_TRACE("undo and redo change the real picture");
    open();
    strokeAcross(0.3f);
    const std::vector<int> one = mask();
    strokeAcross(0.7f);
    const std::vector<int> two = mask();
    midReplay();
    tap("Canvas/LeftTools/UndoButton");
    EXPECT_FALSE(lapse().replaying());
    EXPECT_EQ(mask(), one);
    midReplay();
    tap("Canvas/LeftTools/RedoButton");
    EXPECT_EQ(mask(), two);
  }
  {
    SCOPED_TRACE("pattern, eraser and export");
    open();
    scratchAFewStrokes();
    const std::vector<int> real = mask();
    const glm::vec2 scale = card()->BrushScale;
    midReplay();
    tap(kRows + "PatternButton");
    tap("Canvas/PatternPanel/Window/Grid/Tile200003");
    EXPECT_FALSE(lapse().replaying());
    EXPECT_EQ(mask(), real);
    midReplay();
    tap(kRows + "EraserButton");
    EXPECT_FALSE(lapse().replaying());
    EXPECT_EQ(card()->Mode(), ScratchMode::Restore);
    EXPECT_EQ(card()->BrushScale, scale);
    EXPECT_EQ(mask(), real);
    tap(kRows + "PenButton");
    midReplay();
    tap("Canvas/RightTools/ExportButton");
    EXPECT_FALSE(lapse().replaying());
    EXPECT_EQ(mask(), real);
  }
  {
    SCOPED_TRACE("restart asks about the real picture");
    open();
    scratchAFewStrokes();
    midReplay();
    tap(kRows + "RestartButton");
    EXPECT_FALSE(lapse().replaying());
    EXPECT_TRUE(shown("Canvas/LeavePanel"));
    tap("Canvas/LeavePanel/Window/CancelButton");
  }
  {
    SCOPED_TRACE("a press on the card ends the replay and scratches");
    open();
    strokeAcross(0.3f);
    strokeAcross(0.5f);
    const std::vector<int> real = mask();
    midReplay();
    strokeAcross(0.7f);
    EXPECT_FALSE(lapse().replaying());
    EXPECT_EQ(maskAt(0.5f, 0.7f), 255) << "the new stroke";
    EXPECT_EQ(maskAt(0.5f, 0.3f), 255) << "the real picture's stroke is back";
    // Everything the real picture had is still there.
    const std::vector<int> now = mask();
    int lost = 0;
    for (std::size_t i = 0; i < real.size(); ++i) lost += real[i] > now[i] ? 1 : 0;
    EXPECT_EQ(lost, 0);
  }
}

TEST_F(TimeLapseTest, AnUndoneStrokeIsLeftOutOfTheReplayAndARedoPutsItBack) {
  open();
  strokeAcross(0.3f);
  strokeAcross(0.5f);
  const std::vector<int> two = mask();
  strokeAcross(0.7f);
  const std::vector<int> three = mask();
  tap("Canvas/LeftTools/UndoButton");
  ASSERT_EQ(mask(), two);
  replayToTheEnd();
  EXPECT_EQ(mask(), two);
  // The redo comes after a replay, so replaying must not throw away the undone stroke.
  tap("Canvas/LeftTools/RedoButton");
  ASSERT_EQ(mask(), three);
  replayToTheEnd();
  EXPECT_EQ(mask(), three);
}

TEST_F(TimeLapseTest, SavedStrokesReplayAfterALoadInALaterOpening) {
  open();
  scratchAFewStrokes();
  save();
  const std::vector<int> saved = mask();
  EXPECT_TRUE(pel::files::fileExists(lapse().strokesPath()));

  tap(kRows + "RestartButton");
  frame(2);
  // The restart empties the recording, so the strokes found after load() come from the file.
  EXPECT_TRUE(lapse().recording().empty());
  load();
  ASSERT_EQ(mask(), saved);
  EXPECT_FALSE(lapse().recording().empty());
  replayToTheEnd();
  EXPECT_EQ(mask(), saved);

  // New strokes after the load join the loaded ones.
  strokeAcross(0.8f);
  const std::vector<int> more = mask();
  replayToTheEnd();
  EXPECT_EQ(mask(), more);
}

// A load is a step of the undo history: undoing it brings back the strokes
// it replaced, redoing it the loaded ones, and strokes undone on either
// side come back in their places.
TEST_F(TimeLapseTest, UndoingALoadBringsBackTheStrokesItReplaced) {
  open();
  strokeAcross(0.3f);
  save();
  const std::vector<pel::StrokeEvent> saved = lapse().recording().events();
  strokeAcross(0.5f);
  strokeAcross(0.7f);
  const std::vector<pel::StrokeEvent> beforeLoad = lapse().recording().events();
  tap("Canvas/LeftTools/UndoButton");
  const std::vector<pel::StrokeEvent> oneUndone = lapse().recording().events();
  tap("Canvas/LeftTools/RedoButton");
  load();
  ASSERT_EQ(lapse().recording().events(), saved);
  strokeAcross(0.9f);
  const std::vector<pel::StrokeEvent> afterLoad = lapse().recording().events();

  tap("Canvas/LeftTools/UndoButton");
  EXPECT_EQ(lapse().recording().events(), saved);
  tap("Canvas/LeftTools/UndoButton");
  EXPECT_EQ(lapse().recording().events(), beforeLoad) << "the load undone";
  tap("Canvas/LeftTools/UndoButton");
  EXPECT_EQ(lapse().recording().events(), oneUndone);
  const std::vector<int> real = mask();
  replayToTheEnd();
  EXPECT_EQ(mask(), real);

  tap("Canvas/LeftTools/RedoButton");
  EXPECT_EQ(lapse().recording().events(), beforeLoad);
  tap("Canvas/LeftTools/RedoButton");
  EXPECT_EQ(lapse().recording().events(), saved) << "the load redone";
  tap("Canvas/LeftTools/RedoButton");
  EXPECT_EQ(lapse().recording().events(), afterLoad);
}

// Files of the earlier text format are still read; a damaged one replays
// what could be read before the damage, with one error line.
TEST_F(TimeLapseTest, AnOlderOrDamagedStrokeFileReplaysWhatCanBeRead) {
  struct Case {
    const char* text;
    std::size_t kept;
    bool damaged;
  };
  const Case cases[] = {
      {"pelloria-strokes 1\nline 1 1 0 0.6 0.6 100 100 400 600\nhole 2 2 0 0.6 0.6 300 300\n", 2, false},
      {"not a stroke file\n", 0, true},
      {"pelloria-strokes 1\nhole 1 1 0 1 1 10\n", 0, true},
      {"pelloria-strokes 1\nline 1 1 0 1 1 10 10 20 nan\n", 0, true},
      {"pelloria-strokes 1\nhole 5 1 0 1 1 300 300\nhole 2 1 0 1 1 10 10\n", 1, true},
      {"pelloria-strokes 1\nhole 1 1 0 1 1 300 300\nhole 1 1 7 1 1 10 10\n", 1, true},
      {"pelloria-strokes 1\nsmudge 1 1\n", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    open();
    strokeAcross(0.5f);
    save();
    ASSERT_TRUE(pel::files::writeText(lapse().strokesPath(), c.text));
    log_.clear();
    load();
    EXPECT_EQ(log_.errorCount(), c.damaged ? 1 : 0);
    EXPECT_EQ(log_.hasError(pel::engine_log::kRecordingMalformed), c.damaged);
    EXPECT_EQ(lapse().recording().events().size(), c.kept);
    const std::vector<int> loaded = mask();
    tap("Canvas/RightTools/ReplayButton");
    EXPECT_EQ(lapse().replaying(), c.kept > 0);
    if (c.kept == 0) {
      EXPECT_EQ(mask(), loaded);
    }
  }
}

// A stroke file cut short (a crash or a full disk while it was written):
// the whole chunks before the cut replay.
TEST_F(TimeLapseTest, ACutOffStrokeFileReplaysItsWholeChunks) {
  open();
  scratchAFewStrokes();
  save();
  std::vector<std::uint8_t> file;
  ASSERT_TRUE(pel::files::readBytes(lapse().strokesPath(), file));
  file.resize(file.size() - 3);
  ASSERT_TRUE(pel::files::writeBytes(lapse().strokesPath(), file));
  log_.clear();
  load();
  EXPECT_EQ(log_.errorCount(), 1);
  EXPECT_TRUE(lapse().recording().empty()) << "a few strokes are one chunk, and it was cut";
  tap("Canvas/RightTools/ReplayButton");
  EXPECT_FALSE(lapse().replaying());
}

}  // namespace
}  // namespace scratch_test
