#include "app/frame_pacer.h"

#include <gtest/gtest.h>

namespace pel::app {
namespace {

TEST(FramePacer, FramesFallOnAGridAndRestartAfterAStall) {
  FramePacer pacer;
  EXPECT_EQ(pacer.secondsUntilDue(10.0, 50), 0.0);
  EXPECT_NEAR(pacer.startFrame(10.0, 50), 0.02, 1e-9);
  EXPECT_NEAR(pacer.secondsUntilDue(10.005, 50), 0.015, 1e-9);
  // A frame that starts late does not push the grid back.
  EXPECT_NEAR(pacer.startFrame(10.025, 50), 0.025, 1e-9);
  EXPECT_NEAR(pacer.secondsUntilDue(10.03, 50), 0.01, 1e-9);
  // A stall of a second: one capped step, then the grid restarts.
  EXPECT_NEAR(pacer.startFrame(11.0, 50), FramePacer::kMaxDelta, 1e-9);
  EXPECT_NEAR(pacer.secondsUntilDue(11.0, 50), 0.02, 1e-9);
}

TEST(FramePacer, TimeSpentIdleCountsInFullAndTheFrameAfterItRunsAtOnce) {
  FramePacer pacer;
  pacer.startFrame(0.0, 50);
  pacer.idleFrom(0.01);
  pacer.idleFrom(2.0);  // the same idle spell
  EXPECT_EQ(pacer.secondsUntilDue(5.0, 50), 0.0);
  EXPECT_NEAR(pacer.startFrame(5.0, 50), 5.0, 1e-9);
  // A stall after that is capped again.
  EXPECT_NEAR(pacer.startFrame(7.0, 50), FramePacer::kMaxDelta, 1e-9);
}

TEST(FramePacer, NoTargetRatePacesAtSixty) {
  FramePacer pacer;
  pacer.startFrame(0.0, -1);
  EXPECT_NEAR(pacer.secondsUntilDue(0.0, -1), 1.0 / 60.0, 1e-9);
}

}  // namespace
}  // namespace pel::app
