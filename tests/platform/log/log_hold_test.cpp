/*
 * Checks that a hold collects the lines logged on its own thread, keeps them away from the
 * capture, and hands them over for another thread to write later. What the inner hold took is
 * never replayed, so the capture ends with main's line and then the worker's two.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/log/log.h"

namespace pel {
namespace {

TEST(LogHold, KeepsItsThreadsLinesUntilTheyAreReplayedInOrder) {
  LogCapture log;
  std::vector<LogLine> kept;
  std::thread worker([&kept] {
    LogHold hold;
    log::info("worker: started");
    {
      LogHold inner;
      log::error("worker: inner");
      EXPECT_EQ(inner.take().size(), 1u);
    }
    log::error("worker: failed");
    kept = hold.take();
  });
  log::info("main: still written");  // a hold on another thread keeps nothing of this one
  // The worker fills kept without a lock, so it must have ended before kept is read.
  worker.join();
  EXPECT_EQ(log.lines().size(), 1u);
  ASSERT_EQ(kept.size(), 2u);
  log::replay(kept);
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[1].text, "worker: started");
  EXPECT_EQ(log.lines()[1].level, LogLevel::Info);
  EXPECT_EQ(log.lines()[2].text, "worker: failed");
  EXPECT_EQ(log.lines()[2].level, LogLevel::Error);
  EXPECT_EQ(log.errorCount("inner"), 0);
}

}  // namespace
}  // namespace pel
