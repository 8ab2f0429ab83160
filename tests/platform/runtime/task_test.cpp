/*
 * Tests coroutine tasks on an engine whose clock moves only by the deltas passed to runFrame.
 * Starting a task runs it at once up to its first wait; later frames resume it in their task step
 * or, for an end-of-frame wait, after rendering. A task started through a component is aborted
 * when its object or screen goes, while an app task carries on across screen loads. The last test
 * checks when the engine wants its next frame, which depends on what the tasks, delayed calls and
 * requests are waiting for.
 */
#include "platform/runtime/task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/runtime_log.h"
#include "probe.h"

namespace pel {
namespace {
using test::Probe;

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::registerProbe();
    auto scene = std::make_unique<Scene>("t");
    owner_ = scene->addRoot(std::make_unique<Object>("owner"));
    probe_ = owner_->addComponent<Probe>();
    // Moving the unique_ptr hands over ownership but leaves the scene where it is, so the pointers
    // taken above stay valid.
    engine_.openScene(std::move(scene));
  }
  Engine engine_;
  // Neither pointer owns anything: the scene inside engine_ does, so they must not be used once
  // the object or that scene is gone.
  Object* owner_ = nullptr;
  Probe* probe_ = nullptr;
  std::vector<std::string> steps_;
};

TEST_F(TaskTest, ATimedWaitResumesOnceTheDrivenClockHasAdvancedEnough) {
  // Captures live in the lambda object and not in the coroutine frame. The lambda therefore has to
  // be a named local that outlives each resumption; with a temporary, the captured this would
  // dangle after the first wait.
  auto timed = [this]() -> Task {
    steps_.push_back("start");
    co_await Seconds{0.1f};
    steps_.push_back("after 0.1 s");
  };
  TaskRef ref = probe_->startTask(timed());
  EXPECT_EQ(steps_, (std::vector<std::string>{"start"}));
  engine_.runFrame(0.05);
  EXPECT_EQ(steps_.size(), 1u);
  // The clock stands at 0.09 here, just short of 0.1; the next delta takes it to 0.11.
  engine_.runFrame(0.04);
  EXPECT_EQ(steps_.size(), 1u);
  EXPECT_TRUE(ref.running());
  engine_.runFrame(0.02);
  EXPECT_EQ(steps_.back(), "after 0.1 s");
  EXPECT_EQ(ref.state(), TaskState::Succeeded);
}

TEST_F(TaskTest, TimedWaitsAndDelayedCallsEndOnTheFrameThatReachesThemDespiteRounding) {
  // 0.1f is a hair above 0.1, and a clock summed from deltas lands on or just
  // below its tenths; both must still fall due on the frame at 0.1 s.
  for (double delta : {0.1, 0.05, 0.025, 0.02, 1.0 / 60.0}) {
    SCOPED_TRACE(delta);
    Engine engine;
    auto scene = std::make_unique<Scene>("t");
    auto* probe = scene->addRoot(std::make_unique<Object>("owner"))->addComponent<Probe>();
    engine.openScene(std::move(scene));
    engine.runFrame(delta);  // the first frame starts the clock at one delta
    const double start = engine.time();
    double resumedAt = -1.0;
    auto timed = [&]() -> Task {
      co_await Seconds{0.1f};
      resumedAt = engine.time();
    };
    probe->startTask(timed());
    // The journal is shared by the rounds of this loop, so a ping left from the previous delta
    // would count as this one's.
    test::journal().clear();
    probe->invokeLater("ping", 0.1f);
    double pingAt = -1.0;
    // The smallest delta needs six frames, so twenty is ample and a wait that fails to end cannot
    // hang the test.
    for (int i = 0; i < 20 && (resumedAt < 0 || pingAt < 0); ++i) {
      engine.runFrame(delta);
      if (pingAt < 0 && !test::journal().empty() && test::journal().back() == "probe:ping") pingAt = engine.time();
    }
    // Counts whole frames up to 0.1 s: a delta of 0.025 gives 4, 1/60 gives 6. Taking off 1e-9
    // keeps a quotient a hair above a whole number from being rounded up to one frame more.
    const double expected = start + std::ceil(0.1 / delta - 1e-9) * delta;
    EXPECT_NEAR(resumedAt, expected, 1e-9);
    EXPECT_NEAR(pingAt, expected, 1e-9);
  }
}

TEST_F(TaskTest, EndOfFrameResumesAfterRenderingAndInnerTasksAreAwaited) {
  int rendered = 0;
  engine_.addRenderPass(0, [&] { ++rendered; });
  auto inner = [this]() -> Task {
    co_await NextFrame{};
    steps_.push_back("inner done");
  };
  auto outer = [&, this]() -> Task {
    co_await inner();
    steps_.push_back("outer after inner");
    co_await EndOfFrame{};
    steps_.push_back("end of frame, rendered " + std::to_string(rendered));
  };
  probe_->startTask(outer());
  // A next-frame wait begun before this frame is not ended by it. The inner task resumes in the
  // second frame, whose render pass has run by the time the end-of-frame wait ends, hence
  // "rendered 2".
  engine_.runFrame(0.016);
  EXPECT_TRUE(steps_.empty());
  // The outer task goes on in the same task step in which the inner one ends.
  engine_.runFrame(0.016);
  EXPECT_EQ(steps_, (std::vector<std::string>{"inner done", "outer after inner", "end of frame, rendered 2"}));
}

TEST_F(TaskTest, TasksDieWithTheirObject) {
  bool resumed = false;
  auto forever = [&]() -> Task {
    for (;;) {
      co_await NextFrame{};
      resumed = true;
    }
  };
  TaskRef ref = probe_->startTask(forever());
  engine_.destroy(owner_);
  engine_.runFrame(0.016);  // the task step of this frame still runs; the object goes at its end
  // Only resumptions after the object has gone count, so whatever the previous frame set is wiped.
  resumed = false;
  engine_.runFrame(0.016);
  EXPECT_FALSE(resumed);
  // The reference can still be asked for the outcome after the task has ended.
  EXPECT_EQ(ref.state(), TaskState::Aborted);
  EXPECT_EQ(engine_.runningTaskCount(), 0);
}

TEST_F(TaskTest, AppTasksSurviveScreenLoadsThatEndTheScreensTasks) {
  int appSteps = 0, screenSteps = 0;
  // The counter comes in as a reference parameter, so both tasks can share this lambda while each
  // adds to its own variable.
  auto counting = [](int& steps) -> Task {
    for (;;) {
      co_await NextFrame{};
      ++steps;
    }
  };
  TaskRef app = engine_.startAppTask(counting(appSteps));
  TaskRef screen = probe_->startTask(counting(screenSteps));
  engine_.runFrame(0.016);
  engine_.runFrame(0.016);
  engine_.openScene(std::make_unique<Scene>("next"));
  engine_.runFrame(0.016);
  engine_.runFrame(0.016);
  // Of four frames, the first leaves the fresh waits in place and the other three resume the app
  // task. The screen's task gets only the second frame before the new scene aborts it.
  EXPECT_EQ(appSteps, 3);
  EXPECT_EQ(screenSteps, 1);
  EXPECT_TRUE(app.running());
  EXPECT_EQ(screen.state(), TaskState::Aborted);
}

TEST_F(TaskTest, AnExceptionEndsTheTaskAsFailedWithAnErrorLine) {
  auto throwing = []() -> Task {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  };
  LogCapture log;
  TaskRef ref = probe_->startTask(throwing());
  engine_.runFrame(0.016);
  // The first frame leaves the wait in place; this one resumes the task into its throw, which must
  // not escape from runFrame.
  engine_.runFrame(0.016);
  EXPECT_EQ(ref.state(), TaskState::Failed);
  EXPECT_EQ(log.errorCount(runtime_log::kTaskFailed, "boom"), 1);
  EXPECT_EQ(engine_.runningTaskCount(), 0);
}

TEST_F(TaskTest, TheNextFrameIsDueAtOnceOrAtTheEarliestTimedWait) {
  engine_.runFrame(0.5);
  const double now = engine_.time();
  // With no task, delayed call or request outstanding, there is nothing to wake up for.
  EXPECT_EQ(engine_.nextFrameDue(), Engine::kNever);

  // Timed waits and delayed calls: the earliest of them.
  probe_->invokeLater("ping", 3.0f);
  EXPECT_NEAR(engine_.nextFrameDue(), now + 3.0, 1e-6);
  auto timed = []() -> Task { co_await Seconds{2.0f}; };
  probe_->startTask(timed());
  EXPECT_NEAR(engine_.nextFrameDue(), now + 2.0, 1e-6);
  engine_.requestFrameAt(now + 1.0);
  EXPECT_NEAR(engine_.nextFrameDue(), now + 1.0, 1e-6);
  // The request holds until a frame starts; the waits stay.
  engine_.runFrame(0.1);
  EXPECT_NEAR(engine_.nextFrameDue(), now + 2.0, 1e-6);

  // A task waiting for a frame or a condition, an asked-for frame and a
  // pending screen load each want the next frame at once.
  auto nextFrame = []() -> Task { co_await NextFrame{}; };
  probe_->startTask(nextFrame());
  // The two-second task keeps running throughout, so a count of one means the next-frame task is
  // done.
  while (engine_.runningTaskCount() > 1) {
    EXPECT_EQ(engine_.nextFrameDue(), engine_.time());
    engine_.runFrame(0.1);
  }
  EXPECT_NEAR(engine_.nextFrameDue(), now + 2.0, 1e-6);
  bool ready = false;
  auto condition = [&]() -> Task { co_await WaitUntil{[&] { return ready; }}; };
  probe_->startTask(condition());
  EXPECT_EQ(engine_.nextFrameDue(), engine_.time());
  // Setting the flag wakes nobody; the condition is looked at when a frame runs, which is why the
  // engine asked for one at once.
  ready = true;
  engine_.runFrame(0.1);
  EXPECT_NEAR(engine_.nextFrameDue(), now + 2.0, 1e-6);
  engine_.requestFrame();
  EXPECT_EQ(engine_.nextFrameDue(), engine_.time());
  engine_.runFrame(0.1);
  // A pending load is enough to make a frame due, whether or not the name leads to a screen.
  engine_.loadScene("no such screen");
  EXPECT_EQ(engine_.nextFrameDue(), engine_.time());
}

}  // namespace
}  // namespace pel
