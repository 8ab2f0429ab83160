/*
 * Feeds events to a StrokeRecording through add, whose second argument starts a new stroke, and
 * checks the recording kept from them. One path sends events through format and parse and compares
 * both sides. The others drop and restore whole strokes, and fill the recording beyond kMaxEvents.
 * A LogCapture around a step shows what was logged.
 */
#include "engine/stroke_recording.h"

#include <gtest/gtest.h>

#include "engine/engine_log.h"
#include "platform/log/log.h"

namespace {

using pel::StrokeEvent;
using pel::StrokeRecording;

TEST(StrokeRecording, AFileReadsBackExactlyWhatWasWritten) {
  StrokeRecording r;
  r.add({StrokeEvent::Kind::Hole, 3, 0, 0, {1.25f, 1.25f}, {10.1f, 20.7f}, {10.1f, 20.7f}}, true);
  r.add({StrokeEvent::Kind::Line, 4, 0, 0, {1.25f, 1.25f}, {10.1f, 20.7f}, {0.1f / 3, 123456.5f}}, false);
  r.add({StrokeEvent::Kind::Line, 9, 0, 1, {0.3f, 0.3f}, {-5.0f, 7.0f}, {8.0f, 9.0f}}, true);
  r.add({StrokeEvent::Kind::Fill, 12, 0, 0, {}, {}, {}}, true);
  StrokeRecording back;
  pel::LogCapture log;
  ASSERT_TRUE(StrokeRecording::parse(r.format(), "test", back));
  EXPECT_EQ(back.events(), r.events());
  // The flags true, false, true, true number the strokes 1, 1, 2, 3, so the third event belongs to
  // stroke 2.
  EXPECT_EQ(back.events()[2].stroke, 2);
  // The last event has 12 in its first field, and the end is one past it.
  EXPECT_EQ(back.endFrame(), 13);
  EXPECT_EQ(log.errorCount(), 0);
}

TEST(StrokeRecording, UndoneStrokesComeBackUntilANewStrokeBegins) {
  StrokeRecording r;
  for (int s = 0; s < 3; ++s)
    for (int e = 0; e < 2; ++e) r.add({StrokeEvent::Kind::Hole, s * 10 + e, 0, 0, {1, 1}, {s, e}, {s, e}}, e == 0);
  const std::vector<StrokeEvent> all = r.events();
  ASSERT_TRUE(r.dropLastStroke());
  ASSERT_TRUE(r.dropLastStroke());
  EXPECT_EQ(r.events().size(), 2u);
  ASSERT_TRUE(r.restoreStroke());
  ASSERT_TRUE(r.restoreStroke());
  EXPECT_EQ(r.events(), all);
  EXPECT_FALSE(r.restoreStroke());

  r.dropLastStroke();
  r.add({StrokeEvent::Kind::Hole, 40, 0, 0, {1, 1}, {9, 9}, {9, 9}}, true);
  EXPECT_FALSE(r.restoreStroke());
  // Stroke 3 was just dropped, yet the new one is 4: a dropped number is not used again.
  EXPECT_EQ(r.events().back().stroke, 4);
}

TEST(StrokeRecording, PastItsLimitTheRecordingStopsAndSaysSoOnce) {
  StrokeRecording r;
  pel::LogCapture log;
  for (std::size_t i = 0; i < StrokeRecording::kMaxEvents + 5; ++i)
    r.add({StrokeEvent::Kind::Hole, 0, 0, 0, {1, 1}, {1, 1}, {1, 1}}, i % 100 == 0);
  EXPECT_EQ(r.events().size(), StrokeRecording::kMaxEvents);
  EXPECT_FALSE(r.complete());
  // Five events are turned away, but only the first of them may log.
  EXPECT_EQ(log.infoCount(pel::engine_log::kRecordingFull), 1);
}

}  // namespace
