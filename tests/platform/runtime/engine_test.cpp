/*
 * Drives an engine by hand, frame by frame, and checks what happened from a journal in which probe
 * components note their events as "label:event". Layouts are written as files into a temporary
 * resource folder and opened by name, either at once with openSceneNow or through loadScene, which
 * waits for the next runFrame. The journal is shared by the tests, so SetUp empties it, and tests
 * clear it again midway to look at a single stretch of frames. Time moves just by the seconds
 * passed to runFrame, so delays come due at exact, repeatable points.
 */
#include "platform/runtime/engine.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/runtime/layout.h"
#include "platform/runtime/runtime_log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "probe.h"
#include "support/temp_folder.h"

namespace pel {
namespace {
using nlohmann::json;
using test::journal;
using test::Probe;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::registerProbe();
    journal().clear();
    oldRoots_ = paths::resourceRoots();
    paths::setResourceRoots({content_.path()});
    files::createFolder(content_.file("scenes"));
  }
  void TearDown() override { paths::setResourceRoots(oldRoots_); }
  // The name passed here is the one the engine is later asked for; "first" becomes
  // scenes/first.json under the resource root.
  void writeLayout(const std::string& name, const json& layout) {
    ASSERT_TRUE(files::writeText(content_.file("scenes/" + name + ".json"), layout.dump()));
  }
  // Takes the fields by value so that the label can be added to them. The label is set to the
  // object's name, which is why journal lines start with that name.
  static json probeObject(const std::string& name, json fields = json::object(), bool active = true) {
    fields["m_label"] = name;
    return {{"name", name}, {"active", active}, {"components", {{{"type", "Probe"}, {"fields", fields}}}}};
  }

  test::TempFolder content_;
  std::vector<std::string> oldRoots_;
  // Declared last, so it is destroyed first, while the temporary folder still exists.
  Engine engine_;
};

TEST_F(EngineTest, OneFrameRunsTheHooksInOrder) {
  writeLayout("first", {{"objects",
                         {probeObject("a", {{"m_delayInCreated", true}, {"m_taskInOpen", true}}),
                          probeObject("b")}}});
  engine_.loadScene("first");
  EXPECT_TRUE(journal().empty()) << "a load waits for the next frame";
  engine_.runFrame(0.016);
  // Both objects are created before either opens. The task begins inside a's open and runs up to
  // its first wait, ahead of b's open, and the delayed ping queued in created comes after the
  // ticks of the same frame.
  const std::vector<std::string> frame0{"a:created", "b:created", "a:open", "a:task start", "b:open",
                                        "a:tick",    "b:tick",    "a:ping"};
  EXPECT_EQ(journal(), frame0);
  journal().clear();
  engine_.runFrame(0.016);
  // The waiting task goes on after the ticks, not before them.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:tick", "b:tick", "a:task step"}));
  EXPECT_EQ(engine_.frameCount(), 2);
}

TEST_F(EngineTest, ALoadRequestedInAFrameReplacesTheScreenInTheNextOne) {
  writeLayout("first", {{"objects", {probeObject("old", {{"m_taskInOpen", true}})}}});
  writeLayout("second", {{"objects", {probeObject("new")}}});
  // Opening at once runs the open hooks without a frame, so the task already counts on the next
  // line.
  ASSERT_TRUE(engine_.openSceneNow("first"));
  EXPECT_EQ(engine_.runningTaskCount(), 1);
  engine_.runFrame(0.016);
  journal().clear();
  engine_.loadScene("second");
  engine_.runFrame(0.016);
  // The old screen gets no last tick: it is destroyed before the new one is created, and the new
  // one ticks in that same frame. Its running task goes with it, which brings the count to 0.
  EXPECT_EQ(journal(), (std::vector<std::string>{"old:destroyed", "new:created", "new:open", "new:tick"}));
  EXPECT_EQ(engine_.runningTaskCount(), 0);
  EXPECT_EQ(engine_.scene()->name(), "second");
}

// The browser's pictures come later: a gate holds the load while the old
// screen runs on without asking for frames, and lets it through once ready.
TEST_F(EngineTest, AGateHoldsALoadWhileTheOldScreenRunsOn) {
  writeLayout("first", {{"objects", {probeObject("old")}}});
  writeLayout("second", {{"objects", {probeObject("new")}}});
  ASSERT_TRUE(engine_.openSceneNow("first"));
  bool ready = false;
  std::vector<std::string> asked;
  // The gate holds the flag by reference, so the test can open or close it later without setting a
  // new gate.
  engine_.setSceneGate([&](const std::string& name) {
    asked.push_back(name);
    return ready;
  });
  engine_.runFrame(0.016);
  EXPECT_TRUE(asked.empty()) << "the gate is asked only about a pending load";
  engine_.loadScene("second");
  EXPECT_EQ(engine_.nextFrameDue(), engine_.time()) << "a load asks for the next frame";
  journal().clear();
  engine_.runFrame(0.016);
  engine_.runFrame(0.016);
  EXPECT_EQ(journal(), (std::vector<std::string>{"old:tick", "old:tick"}));
  // The gate is asked again in each of the two frames, not once per request.
  EXPECT_EQ(asked, (std::vector<std::string>{"second", "second"}));
  EXPECT_TRUE(engine_.sceneLoadPending());
  EXPECT_EQ(engine_.nextFrameDue(), Engine::kNever) << "a held load asks for no frames";

  ready = true;
  // Changing the flag tells the engine nothing, and with no frame due a loop that sleeps until the
  // next one would not ask the gate again. This call makes a frame due.
  engine_.retryHeldLoad();
  EXPECT_EQ(engine_.nextFrameDue(), engine_.time()) << "a load let go asks for the next frame";
  journal().clear();
  engine_.runFrame(0.016);
  EXPECT_EQ(journal(), (std::vector<std::string>{"old:destroyed", "new:created", "new:open", "new:tick"}));
  EXPECT_FALSE(engine_.sceneLoadPending());
  // A screen opened at once does not ask.
  ready = false;
  asked.clear();
  ASSERT_TRUE(engine_.openSceneNow("first"));
  EXPECT_TRUE(asked.empty());
}

TEST_F(EngineTest, AMissingLayoutKeepsTheCurrentScreen) {
  writeLayout("first", {{"objects", {probeObject("a")}}});
  ASSERT_TRUE(engine_.openSceneNow("first"));
  LogCapture log;
  engine_.loadScene("nowhere");
  engine_.runFrame(0.016);
  EXPECT_EQ(log.errorCount("nowhere"), 1);
  EXPECT_EQ(engine_.scene()->name(), "first");
}

TEST_F(EngineTest, HiddenObjectsOpenWhenFirstShownAndOnlyThenTick) {
  writeLayout("s", {{"objects", {probeObject("hidden", json::object(), false)}}});
  ASSERT_TRUE(engine_.openSceneNow("s"));
  engine_.runFrame(0.016);
  // An inactive object is created with its screen, but its open and tick wait until it is shown.
  EXPECT_EQ(journal(), (std::vector<std::string>{"hidden:created"}));
  journal().clear();
  engine_.scene()->find("hidden")->setActive(true);
  engine_.runFrame(0.016);
  EXPECT_EQ(journal(), (std::vector<std::string>{"hidden:open", "hidden:tick"}));
}

TEST_F(EngineTest, DelayedCallsRunByNameOnTheDrivenClockAndDieWithTheirObject) {
  writeLayout("s", {{"objects", {probeObject("a"), probeObject("b")}}});
  ASSERT_TRUE(engine_.openSceneNow("s"));
  auto* a = engine_.scene()->find("a")->getComponent<Probe>();
  auto* b = engine_.scene()->find("b")->getComponent<Probe>();
  // Two frames of 0.25 add up to exactly 0.5 in binary, so the calls are not due in the first
  // frame and are due in the second. In between, b is destroyed, and its pending call must go with
  // it.
  a->invokeLater("ping", 0.5f);
  b->invokeLater("ping", 0.5f);
  journal().clear();
  engine_.runFrame(0.25);
  EXPECT_TRUE(std::find(journal().begin(), journal().end(), "a:ping") == journal().end());
  engine_.destroy(&b->object());
  engine_.runFrame(0.25);  // b is gone at the end of the previous frame
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "a:ping"), 1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "b:ping"), 0);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "b:destroyed"), 1);
  EXPECT_EQ(engine_.scene()->find("b"), nullptr);
}

TEST_F(EngineTest, ADelayedCallOfAMissingOperationIsAnErrorLine) {
  writeLayout("s", {{"objects", {probeObject("a")}}});
  ASSERT_TRUE(engine_.openSceneNow("s"));
  LogCapture log;
  // A delay of 0 is due in the next frame. The operation is looked up by its name at run time, so
  // a misspelt one is a log line and not a build error.
  engine_.scene()->find("a")->getComponent<Probe>()->invokeLater("nothing", 0.0f);
  engine_.runFrame(0.016);
  EXPECT_EQ(log.errorCount(runtime_log::kNoSuchOperation, "Probe.nothing"), 1);
}

}  // namespace
}  // namespace pel
