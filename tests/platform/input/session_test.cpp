/*
 * Checks that recorded input can be written as text, read back and replayed with the same result.
 * The text tests send frames through formatSession and parseSession and feed the parser malformed
 * lines, which must log one error and leave the output as it was. The replay tests run a scene
 * whose component writes down what it sees of the input, first from live input with a recorder
 * running, then from the saved session in a second engine, and compare the two traces. Both the
 * input and the trace are shared by all engines in the process, so they have to be reset between
 * runs.
 */
#include "platform/input/session.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/input/input_log.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/layout.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/scene.h"
#include "support/temp_folder.h"

namespace pel {
namespace {

// Compares with exact equality and no tolerance, since the text format has to bring back the same
// floats. Touches must also be in the same order.
bool sameFrame(const InputFrame& a, const InputFrame& b) {
  if (a.touches.size() != b.touches.size()) return false;
  for (size_t i = 0; i < a.touches.size(); ++i)
    if (a.touches[i].fingerId != b.touches[i].fingerId || a.touches[i].phase != b.touches[i].phase ||
        a.touches[i].position != b.touches[i].position || !(a.touches[i].samples == b.touches[i].samples))
      return false;
  return a.mousePosition == b.mousePosition && a.mouseHeld == b.mouseHeld && a.mouseSamples == b.mouseSamples &&
         a.keysHeld == b.keysHeld;
}

// Builds the list through add(), so a position equal to the one before it is dropped here just as
// it is in recorded input.
PointerSamples path(std::initializer_list<glm::vec2> positions) {
  PointerSamples samples;
  for (glm::vec2 p : positions) samples.add(p);
  return samples;
}

// Three frames with values that are hard to write as text: fractions without a finite binary form,
// a tiny negative exponent, a completely empty frame, each touch phase, and one touch whose sample
// list is filled to its capacity. The failure tests use the count of three to see that their
// output was not touched.
Session sampleSession() {
  Session s;
  InputFrame a;
  a.mousePosition = {0.1f, -3.75e-7f};
  a.mouseHeld = {true, false, true};
  a.keysHeld = {Key::Escape, Key::I, Key::Up, Key::Num9};
  a.mouseSamples = path({{0.3f, 2.0f}, {0.1f, -3.75e-7f}});
  InputFrame b;
  for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended,
                       TouchPhase::Canceled})
    b.touches.push_back({static_cast<int>(p) * 7 - 3, p, {1080.0f / 3.0f, 987654.3f}});
  b.touches[0].samples = path({{1.0f / 3.0f, 5.0f}});
  for (int i = 0; i < static_cast<int>(PointerSamples::Capacity); ++i)
    b.touches[1].samples.add({static_cast<float>(i) * 0.7f, -static_cast<float>(i)});
  s.frames = {{1.0 / 60.0, a}, {0.0, InputFrame{}}, {0.3333333333333333, b}};
  return s;
}

TEST(SessionText, FormatThenParseGivesTheSameFramesBitForBit) {
  const Session original = sampleSession();
  Session back;
  ASSERT_TRUE(parseSession(formatSession(original), back));
  ASSERT_EQ(back.frames.size(), original.frames.size());
  for (size_t i = 0; i < back.frames.size(); ++i) {
    EXPECT_EQ(back.frames[i].dt, original.frames[i].dt) << "frame " << i;
    EXPECT_TRUE(sameFrame(back.frames[i].input, original.frames[i].input)) << "frame " << i;
  }
}

// After the header the comment is skipped, the blank line becomes frame 0, the touch line frame 1
// and the key line frame 2, which gives three frames. A line without a dt gets a step of 0.
TEST(SessionText, ReadsCommentsEmptyLinesAndWindowsLineEnds) {
  Session s;
  ASSERT_TRUE(parseSession("pelloria-session 1\r\n# a comment\r\n\r\ntouch 4 began 10 20\r\nkey a\n", s));
  ASSERT_EQ(s.frames.size(), 3u);
  EXPECT_TRUE(sameFrame(s.frames[0].input, InputFrame{})) << "an empty line is a frame with nothing held";
  ASSERT_EQ(s.frames[1].input.touches.size(), 1u);
  EXPECT_EQ(s.frames[1].input.touches[0].fingerId, 4);
  EXPECT_EQ(s.frames[1].input.touches[0].position, glm::vec2(10.0f, 20.0f));
  EXPECT_EQ(s.frames[1].dt, 0.0);
  EXPECT_EQ(s.frames[2].input.keysHeld, std::set<Key>{Key::A});
  EXPECT_TRUE(s.frames[1].input.touches[0].samples.empty()) << "version 1 has no motion samples";
}

TEST(SessionText, APathBelongsToThePointerBeforeIt) {
  Session s;
  // The number after "path" counts points, not values: "path 2 4 6 5 6" is (4, 6) and (5, 6), and
  // belongs to the mouse. Touch 1 has no path of its own, and the last path goes to touch 2 as the
  // single point (1, 1).
  ASSERT_TRUE(parseSession("pelloria-session 2\n"
                           "mouse 5 6 100 path 2 4 6 5 6 touch 1 moved 9 9 touch 2 moved 1 1 path 1 1 1 key a\n",
                           s));
  ASSERT_EQ(s.frames.size(), 1u);
  const InputFrame& f = s.frames[0].input;
  EXPECT_EQ(f.mouseSamples, path({{4, 6}, {5, 6}}));
  ASSERT_EQ(f.touches.size(), 2u);
  EXPECT_TRUE(f.touches[0].samples.empty());
  EXPECT_EQ(f.touches[1].samples, path({{1, 1}}));
  EXPECT_EQ(formatSession(s).substr(0, 19), "pelloria-session 2\n") << "written as version 2";
}

// Each text breaks one rule, such as a repeated mouse, a button digit other than 0 or 1, a missing
// value, an unknown phase or key, a doubled space, or a path whose count does not fit its points.
TEST(SessionText, RejectsMalformedTextWithTheLineNumberAndKeepsTheOutput) {
  struct Case {
    const char* text;
    pel::LogCode code;
    const char* detail;
  };
  const Case cases[] = {
      {"", input_log::kSessionEmpty, ""},
      {"session 1\n", input_log::kSessionHeader, "line 1"},
      {"pelloria-session 1\nmouse 1 2 100\nmouse 1 2 120\n", input_log::kSessionLine, "line 3"},
      {"pelloria-session 1\nmouse 1 2\n", input_log::kSessionLine, "line 2"},
      {"pelloria-session 1\nmouse 1 2 100 extra\n", input_log::kSessionLine, "line 2"},
      {"pelloria-session 1\ntouch 1 pressed 3 4\n", input_log::kSessionLine, "line 2"},
      {"pelloria-session 1\ntouch 1 began 3\n", input_log::kSessionLine, "line 2"},
      {"pelloria-session 1\ntouch x began 3 4\n", input_log::kSessionLine, "line 2"},
      {"pelloria-session 1\nkey hyper\n", input_log::kSessionLine, "line 2"},
      {"pelloria-session 1\ndt -0.5\n", input_log::kSessionLine, "line 2"},
      {"pelloria-session 1\ndt 0.1  key a\n", input_log::kSessionLine, "line 2"},
      {"pelloria-session 1\nmouse 1.5x 2 000\n", input_log::kSessionLine, "line 2"},
      {"pelloria-session 3\n", input_log::kSessionHeader, "line 1"},
      {"pelloria-session 1\nmouse 1 2 100 path 1 1 2\n", input_log::kSessionLine, "line 2"},  // no paths in version 1
      {"pelloria-session 2\npath 1 1 2\n", input_log::kSessionLine, "line 2"},                 // no pointer before it
      {"pelloria-session 2\nkey a path 1 1 2\n", input_log::kSessionLine, "line 2"},
      {"pelloria-session 2\nmouse 1 2 100 path 0\n", input_log::kSessionLine, "line 2"},
      {"pelloria-session 2\nmouse 1 2 100 path 2 1 2\n", input_log::kSessionLine, "line 2"},
      {"pelloria-session 2\nmouse 1 2 100 path 1 1 2 path 1 3 4\n", input_log::kSessionLine, "line 2"},
      {"pelloria-session 2\ntouch 1 moved 3 4 path 33 1 2\n", input_log::kSessionLine, "line 2"},  // over the bound
  };
  for (const Case& c : cases) {
    // Starting from a filled session makes a parser that clears or partly fills its output before
    // failing show up in the frame count.
    Session out = sampleSession();
    LogCapture log;
    EXPECT_FALSE(parseSession(c.text, out)) << c.text;
    // Comparing the whole list of codes also rules out a second error for the same text.
    EXPECT_EQ(log.errorCodes(), std::vector<pel::LogCode>{c.code}) << c.text;
    EXPECT_TRUE(log.hasError(c.code, c.detail)) << c.text;
    EXPECT_EQ(out.frames.size(), 3u) << "untouched on failure: " << c.text;
  }
}

// Numbers that read as numbers but cannot be a frame: the line is refused
// with its number and what is wrong with it.
TEST(SessionText, RejectsNonFiniteAndAbsurdStepsAndPositions) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"dt nan", "line 3 has a dt"},
      {"dt inf", "line 3 has a dt"},
      {"dt -inf", "line 3 has a dt"},
      {"dt 1e300", "line 3 has a dt"},
      {"dt 3600.5", "line 3 has a dt"},
      {"mouse nan 2 000", "line 3 has a mouse position"},
      {"mouse 1 inf 000", "line 3 has a mouse position"},
      {"mouse 1e7 2 000", "line 3 has a mouse position"},
      {"touch 1 began nan 4", "line 3 has a touch position"},
      {"touch 1 moved 3 -inf", "line 3 has a touch position"},
      {"touch 1 moved -2e6 4", "line 3 has a touch position"},
      {"touch 1 moved 3 4 path 2 1 2 nan 4", "line 3 has a path position"},
      {"mouse 1 2 100 path 1 5e6 1", "line 3 has a path position"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Session out = sampleSession();
    LogCapture log;
    EXPECT_FALSE(parseSession(std::string("pelloria-session 2\ndt 0.5\n") + c.line + "\n", out));
    EXPECT_EQ(log.errorCount(input_log::kSessionLine, c.error), 1);
    EXPECT_EQ(out.frames.size(), 3u);
  }
  // The limits themselves are accepted: a step of 3600 s and coordinates of plus or minus 1e6
  // pass, while 3600.5 and -2e6 are refused above.
  Session edge;
  EXPECT_TRUE(parseSession("pelloria-session 1\ndt 3600 mouse -1e6 1e6 000 touch 0 began 1e6 -1e6\n", edge));
}

TEST(SessionFile, SavesAndLoadsAndReportsAMissingFile) {
  test::TempFolder folder;
  const std::string file = folder.file("run.session");
  ASSERT_TRUE(saveSession(file, sampleSession()));
  Session back;
  ASSERT_TRUE(loadSession(file, back));
  EXPECT_EQ(back.frames.size(), 3u);
  LogCapture log;
  EXPECT_FALSE(loadSession(folder.file("none.session"), back));
  EXPECT_TRUE(log.hasError(input_log::kSessionUnreadable, "none.session"));
}

// Writes what it sees of the input each frame: a coarse mask of held
// pointers, the down/up edges, and when a timed wait ends, so two runs can
// be compared frame by frame.
class InputTrace : public Component {
 public:
  // The lines and the mask are static because the scene creates the component itself and the test
  // has no pointer to it. They outlive the engine, so clearTrace() must run before each traced
  // run.
  static std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
  }
  static std::vector<int>& mask() {
    static std::vector<int> m(16 * 16, 0);
    return m;
  }
  // The timed task puts the engine's clock into the trace: if replayed steps differed, its ticks
  // would land on other frames.
  void onScreenOpen() override { startTask(every(0.1f)); }
  void onFrame() override {
    Input& in = input();
    char clock[40];
    // Seventeen significant digits tell any two different doubles apart, so even the smallest
    // drift in the engine's time makes the lines differ.
    std::snprintf(clock, sizeof clock, "%.17g", Engine::current().time());
    std::string line = std::to_string(Engine::current().frameCount()) + " at " + clock + ":";
    if (in.mouseButtonDown(0)) line += " mdown";
    if (in.mouseButtonUp(0)) line += " mup";
    if (in.keyDown(Key::I)) line += " idown";
    if (in.keyUp(Key::I)) line += " iup";
    // Stamps the samples within the frame as well as recording the phase, so motion lost between
    // two frames changes the mask.
    for (const Touch& t : in.touches()) {
      line += " t" + std::to_string(t.fingerId) + "/" + std::to_string(static_cast<int>(t.phase));
      for (glm::vec2 p : samplesOf(t)) stamp(p);
    }
    if (in.mouseButton(0)) stamp(in.mousePosition());
    lines().push_back(line);
  }

 private:
  void stamp(glm::vec2 p) {
    // Cells are 10 units wide, and positions outside the 16 by 16 grid count in its border cells.
    // The point (13, 150) falls in column 1 and row 15, so in cell 15 * 16 + 1 = 241.
    const int x = std::clamp(static_cast<int>(p.x / 10.0f), 0, 15), y = std::clamp(static_cast<int>(p.y / 10.0f), 0, 15);
    mask()[static_cast<size_t>(y * 16 + x)] += 1;
  }
  // Never returns; each round waits again and notes the frame in which the wait ended.
  Task every(float seconds) {
    while (true) {
      co_await Seconds{seconds};
      lines().push_back("tick at frame " + std::to_string(Engine::current().frameCount()));
    }
  }
};

class SessionReplay : public ::testing::Test {
 protected:
  // The scene names its component by the text "InputTrace", so the type has to be registered
  // before a scene is built. The reset removes whatever an earlier test left in the shared input.
  void SetUp() override {
    Registry::add<InputTrace>("InputTrace");
    input().reset();
  }
  void TearDown() override { input().reset(); }
  // Gives the engine its input before the scene opens, so the component finds it from its first
  // frame on.
  static void openTrace(Engine& engine) {
    attachInput(engine);
    engine.openScene(buildSceneFrom("trace", {{"objects", {{{"name", "t"}, {"components", {{{"type", "InputTrace"}}}}}}}}));
  }
  // The mask is filled with zeros and not cleared, because stamp() indexes into it without
  // checking its size.
  static void clearTrace() {
    InputTrace::lines().clear();
    std::fill(InputTrace::mask().begin(), InputTrace::mask().end(), 0);
  }
};

TEST_F(SessionReplay, ARecordedLiveRunReplaysToTheSameMaskAndTheSameFrames) {
  Session recorded;
  std::vector<std::string> liveLines;
  std::vector<int> liveMask;
  {
    clearTrace();
    Engine engine;
    openTrace(engine);
    // Recording begins before the first frame, so all 40 frames are in the session and the replay
    // starts from the same state as the live run.
    SessionRecorder recorder;
    recorder.start();
    input().setLiveMode(true);
    // The shell's live state, edited between frames; the steps vary as a
    // real frame loop's do.
    const double steps[] = {0.016, 0.017, 0.05, 0.0166, 0.033, 0.016, 0.021, 0.1, 0.016, 0.04};
    for (int i = 0; i < 40; ++i) {
      InputFrame& live = input().live();
      live.touches.clear();
      // Each cycle of nine frames is one stroke: began at 0, moved from 1 to 4, ended at 5, and no
      // touch from 6 to 8. The fifth stroke starts at frame 36 and is still down when the run
      // ends.
      if (i % 9 < 5) {
        const glm::vec2 at{13.0f + i * 3.7f, 150.0f - i * 3.1f};
        live.touches.push_back({1, i % 9 == 0 ? TouchPhase::Began : TouchPhase::Moved, at,
                                path({at - glm::vec2(1.9f, -1.3f), at})});
      }
      if (i % 9 == 5) live.touches.push_back({1, TouchPhase::Ended, {20.0f, 20.0f}});
      live.mousePosition = {i * 4.1f, 80.0f};
      live.mouseHeld[0] = i >= 12 && i < 20;
      // The key is held from frame 3 to frame 6, so the trace shows its down edge in frame 3 and
      // its up edge in frame 7, both inside a run of frames and not at its ends.
      if (i == 3) live.keysHeld.insert(Key::I);
      if (i == 7) live.keysHeld.erase(Key::I);
      engine.runFrame(steps[i % 10]);
    }
    recorder.stop();
    // The results are copied out here because the recorder and its engine end with this block and
    // the trace is cleared before the replay.
    recorded = recorder.session();
    liveLines = InputTrace::lines();
    liveMask = InputTrace::mask();
  }
  ASSERT_EQ(recorded.frames.size(), 40u);

  test::TempFolder folder;
  // Going through a file puts the text format into the comparison: a digit lost in writing would
  // show as a different clock or cell.
  ASSERT_TRUE(saveSession(folder.file("live.session"), recorded));
  Session loaded;
  ASSERT_TRUE(loadSession(folder.file("live.session"), loaded));

  input().reset();
  clearTrace();
  Engine engine;
  openTrace(engine);
  replaySession(engine, loaded);
  EXPECT_EQ(InputTrace::lines(), liveLines);
  EXPECT_EQ(InputTrace::mask(), liveMask);
  // Two empty traces would also be equal, so these checks ask for real content. The ten steps add
  // up to 0.3256 s, four rounds of them to about 1.3 s, which leaves room for more than five waits
  // of 0.1 s.
  EXPECT_GT(std::count_if(liveMask.begin(), liveMask.end(), [](int n) { return n > 0; }), 10);
  EXPECT_GT(std::count_if(liveLines.begin(), liveLines.end(), [](const std::string& l) { return l.rfind("tick", 0) == 0; }),
            5);
}

// Of the four steps 0.1, 0.25, 0.5 and 0.1, only the two between start() and stop() are kept, and
// the session can still be read after stopping.
TEST_F(SessionReplay, ARecorderRecordsOnlyWhileStarted) {
  Engine engine;
  attachInput(engine);
  SessionRecorder recorder;
  engine.runFrame(0.1);
  recorder.start();
  engine.runFrame(0.25);
  engine.runFrame(0.5);
  recorder.stop();
  engine.runFrame(0.1);
  ASSERT_EQ(recorder.session().frames.size(), 2u);
  EXPECT_DOUBLE_EQ(recorder.session().frames[0].dt, 0.25);
  EXPECT_DOUBLE_EQ(recorder.session().frames[1].dt, 0.5);
}

}  // namespace
}  // namespace pel
