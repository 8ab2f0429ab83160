/*
 * Checks that recorded strokes survive encoding, damage, undo and overflow. The tests build a
 * recording through add(), pass its encode() bytes, intact or damaged, to decode(), and compare
 * the events that come back with the originals. Comparisons are exact, floats included, so a
 * format that rounds a coordinate fails here. A LogCapture is set up before each decode whose
 * messages are counted, because the number of log entries is part of what is tested. The large
 * inputs come from one generator with a fixed seed, so a failure can be repeated.
 */
#include "engine/stroke_recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <glm/common.hpp>

#include "engine/engine_log.h"
#include "platform/log/log.h"

namespace {

using pel::StrokeEvent;
using pel::StrokeRecording;

TEST(StrokeRecording, AFileReadsBackExactlyWhatWasWritten) {
  StrokeRecording r;
  r.add({StrokeEvent::Kind::Hole, 3, 0, 0, {1.25f, 1.25f}, {10.1f, 20.7f}, {10.1f, 20.7f}}, true);
  // 0.1f / 3 has no short decimal form, so it shows up a coordinate that loses bits on the way
  // through the file.
  r.add({StrokeEvent::Kind::Line, 4, 0, 0, {1.25f, 1.25f}, {10.1f, 20.7f}, {0.1f / 3, 123456.5f}}, false);
  r.add({StrokeEvent::Kind::Line, 9, 0, 1, {0.3f, 0.3f}, {-5.0f, 7.0f}, {8.0f, 9.0f}}, true);
  r.add({StrokeEvent::Kind::Fill, 12, 0, 0, {}, {}, {}}, true);
  StrokeRecording back;
  pel::LogCapture log;
  ASSERT_TRUE(StrokeRecording::decode(r.encode(), "test", back));
  EXPECT_EQ(back.events(), r.events());
  // The events go in with stroke 0 and add() numbers them: the first and third begin strokes, so
  // the third event belongs to stroke 2.
  EXPECT_EQ(back.events()[2].stroke, 2);
  // One past the last event's frame: the fill is at 12, so the end is 13.
  EXPECT_EQ(back.endFrame(), 13);
  EXPECT_EQ(log.errorCount(), 0);
}

// A long recording as fingers make it: lines going on from the one before,
// now and then a new stroke, another finger in between, a new brush scale,
// a hole, a pause.
StrokeRecording longRecording(std::size_t events) {
  StrokeRecording r;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Each finger keeps its own position, so its next line goes on from its own last point even when
  // the other finger drew in between.
  glm::vec2 at[2] = {{300.0f, 500.0f}, {100.0f, 200.0f}};
  int frame = 0;
  float scale = 0.6f;
  for (std::size_t i = 0; i < events; ++i) {
    const int finger = unit(rng) < 0.1f ? 1 : 0;
    const bool newStroke = unit(rng) < 0.01f;
    if (unit(rng) < 0.7f) ++frame;
    if (unit(rng) < 0.001f) frame += 500;
    if (unit(rng) < 0.002f) scale = 0.2f + unit(rng);
    const glm::vec2 from = at[finger];
    // A step is at most 12 units on each axis, (unit - 0.5) * 24, and the clamp keeps the point
    // within 720 x 1080.
    at[finger] = glm::clamp(from + glm::vec2(unit(rng) - 0.5f, unit(rng) - 0.5f) * 24.0f, glm::vec2(0.0f),
                            glm::vec2(720.0f, 1080.0f));
    const bool hole = unit(rng) < 0.01f;
    // A hole has the same point as start and end; a line runs from the finger's previous point to
    // its new one.
    r.add({hole ? StrokeEvent::Kind::Hole : StrokeEvent::Kind::Line, frame, 0, unit(rng) < 0.05f ? 1 : 0,
           {scale, scale}, hole ? at[finger] : from, at[finger]},
          newStroke);
  }
  return r;
}

TEST(StrokeRecording, TheLongestRecordingIsSmallAndReadsBackExactly) {
  const StrokeRecording r = longRecording(StrokeRecording::kMaxEvents);
  ASSERT_EQ(r.events().size(), StrokeRecording::kMaxEvents);
  const std::vector<std::uint8_t> file = r.encode();
  EXPECT_LE(file.size(), 2'000'000u);
  StrokeRecording back;
  pel::LogCapture log;
  ASSERT_TRUE(StrokeRecording::decode(file, "test", back));
  EXPECT_EQ(back.events(), r.events());
  EXPECT_EQ(log.errorCount(), 0);
}

// Damage anywhere keeps the whole chunks before it and says so once.
TEST(StrokeRecording, ADamagedFileKeepsTheWholeChunksBeforeTheDamage) {
  // Three full chunks and a short fourth of 100 events, so damage near the end of the file still
  // leaves three whole chunks to keep.
  const std::size_t events = 3 * StrokeRecording::kChunkEvents + 100;
  const StrokeRecording r = longRecording(events);
  const std::vector<std::uint8_t> file = r.encode();
  struct Case {
    const char* name;
    double at;  // where in the file, as a share of its size
    bool cut;   // cut off there, or one byte changed
    std::size_t kept;
  };
  // The shares are truncated to a byte index. In a file of under a million bytes, 0.000001 gives 0
  // and leaves nothing, and 0.999999 drops just the last byte. For the version, 4.5 / size times
  // size is about 4.5 and gives byte 4; the extra half keeps rounding from landing on byte 3.
  const Case cases[] = {
      {"cut in the header", 0.000001, true, 0},
      {"cut in the first chunk", 0.1, true, 0},
      {"cut in the third chunk", 0.8, true, 2 * StrokeRecording::kChunkEvents},
      {"cut before the last byte", 0.999999, true, 3 * StrokeRecording::kChunkEvents},
      {"a byte changed in the second chunk", 0.4, false, StrokeRecording::kChunkEvents},
      {"the version changed", 4.5 / static_cast<double>(file.size()), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> damaged = file;
    const auto at = static_cast<std::size_t>(c.at * static_cast<double>(file.size()));
    // XOR with a value other than zero always alters the byte, so the damage is real whatever was
    // stored there.
    if (c.cut)
      damaged.resize(at);
    else
      damaged[at] ^= 0x5a;
    StrokeRecording back;
    pel::LogCapture log;
    EXPECT_FALSE(StrokeRecording::decode(damaged, "test", back));
    EXPECT_EQ(log.errorCount(pel::engine_log::kRecordingMalformed), 1);
    EXPECT_EQ(log.errorCount(), 1);
    // Must stop the test on a mismatch: std::equal below reads as many events from r as back
    // holds.
    ASSERT_EQ(back.events().size(), c.kept);
    EXPECT_TRUE(std::equal(back.events().begin(), back.events().end(), r.events().begin()));
  }
  // Random bytes never crash and never give more than was written.
  std::mt19937 rng(3);
  for (int round = 0; round < 50; ++round) {
    std::vector<std::uint8_t> damaged = file;
    for (int k = 0; k < 4; ++k) damaged[rng() % damaged.size()] = static_cast<std::uint8_t>(rng());
    StrokeRecording back;
    pel::LogCapture log;
    // The result is not checked, since a random byte may equal the one it replaces and leave the
    // file intact.
    StrokeRecording::decode(damaged, "test", back);
    EXPECT_LE(back.events().size(), events);
  }
}

// Files of the earlier text format still read, exactly.
TEST(StrokeRecording, TheEarlierTextFormatStillReads) {
  const std::string text =
      "pelloria-strokes 1\n"
      "hole 3 1 0 1.25 1.25 10.1 20.7\n"
      "line 4 1 0 1.25 1.25 10.1 20.7 0.033333335 123456.5\n"
      "line 9 2 1 0.3 0.3 -5 7 8 9\n"
      "fill 12 3\n";
  StrokeRecording back;
  pel::LogCapture log;
  ASSERT_TRUE(StrokeRecording::decode(std::vector<std::uint8_t>(text.begin(), text.end()), "test", back));
  ASSERT_EQ(back.events().size(), 4u);
  // The text 0.033333335 has to parse to the very float that 0.1f / 3 gives, and the stroke number
  // 1 is taken from the file.
  EXPECT_EQ(back.events()[1], (StrokeEvent{StrokeEvent::Kind::Line, 4, 1, 0, {1.25f, 1.25f}, {10.1f, 20.7f},
                                           {0.1f / 3, 123456.5f}}));
  EXPECT_EQ(back.events()[3].kind, StrokeEvent::Kind::Fill);
  EXPECT_EQ(back.endFrame(), 13);
  // Written again, it is the current format and reads back the same.
  StrokeRecording again;
  ASSERT_TRUE(StrokeRecording::decode(back.encode(), "test", again));
  EXPECT_EQ(again.events(), back.events());
  EXPECT_EQ(log.errorCount(), 0);
}

TEST(StrokeRecording, UndoneStrokesComeBackUntilANewStrokeBegins) {
  StrokeRecording r;
  // Three strokes of two events each; only the first event of a pair begins a stroke.
  for (int s = 0; s < 3; ++s)
    for (int e = 0; e < 2; ++e) r.add({StrokeEvent::Kind::Hole, s * 10 + e, 0, 0, {1, 1}, {s, e}, {s, e}}, e == 0);
  const std::vector<StrokeEvent> all = r.events();
  ASSERT_TRUE(r.dropLastStroke());
  ASSERT_TRUE(r.dropLastStroke());
  // Dropping takes whole strokes: two of the three go, which leaves the two events of the first.
  EXPECT_EQ(r.events().size(), 2u);
  ASSERT_TRUE(r.restoreStroke());
  ASSERT_TRUE(r.restoreStroke());
  EXPECT_EQ(r.events(), all);
  EXPECT_FALSE(r.restoreStroke());

  r.dropLastStroke();
  // Beginning a stroke discards the dropped one for good. Its number is not used again: stroke 3
  // was dropped, yet the new one is 4.
  r.add({StrokeEvent::Kind::Hole, 40, 0, 0, {1, 1}, {9, 9}, {9, 9}}, true);
  EXPECT_FALSE(r.restoreStroke());
  EXPECT_EQ(r.events().back().stroke, 4);
}

TEST(StrokeRecording, PastItsLimitTheRecordingStopsAndSaysSoOnce) {
  StrokeRecording r;
  pel::LogCapture log;
  // Five events more than fit: each is refused, but the log gets one entry, not five.
  for (std::size_t i = 0; i < StrokeRecording::kMaxEvents + 5; ++i)
    r.add({StrokeEvent::Kind::Hole, 0, 0, 0, {1, 1}, {1, 1}, {1, 1}}, i % 100 == 0);
  EXPECT_EQ(r.events().size(), StrokeRecording::kMaxEvents);
  EXPECT_FALSE(r.complete());
  EXPECT_EQ(log.infoCount(pel::engine_log::kRecordingFull), 1);
}

}  // namespace
