// StrokeRecording: what the card drew since a picture was opened (or since
// the state it was loaded from), stroke by stroke, to redraw it later.
//
// Each event is one draw as the card made it: a hole at a surface point, a
// line between two, or "fill" (everything scratched away at once), with the
// card's mode and brush scale at that moment and the recorded frame it fell
// in. Events belong to strokes (press to release, numbered in order);
// dropLastStroke() / restoreStroke() follow undo and redo, and a new stroke
// forgets the dropped ones. At most kMaxEvents are kept: past that the
// recording stops (complete() turns false) and says so once in the log.
//
// File format, written beside a saved state (version 2, binary, little
// endian; about 7 bytes for a line that goes on from the one before):
//   "PSTK", version byte 2, a zero byte; then chunks of up to kChunkEvents
//   events, each: varint event count, varint payload size, the payload's
//   32-bit FNV-1a check, the payload. An event is a head byte (bits 0-1 the
//   kind: 0 hole, 1 line, 2 fill; bit 2 the mode, 0 scratch away, 1 paint
//   back; bit 3 a new stroke, whose distance from the last stroke number
//   follows as a varint; bits 4-5 the frame: 0 the last event's, 1 the next,
//   2 a varint distance follows; bit 6 a new brush scale, two floats follow;
//   bit 7 a hole's or line's first point is the last event's end point),
//   then the first point unless bit 7 says so and, for a line, its second
//   point, each coordinate as the zigzag varint of the difference of its
//   float bits from those of the point before (the last end point, or the
//   line's first point), so every value reads back exactly.
// Version 1, the text format of earlier releases, is still read:
//   pelloria-strokes 1
//   hole FRAME STROKE MODE SX SY X Y
//   line FRAME STROKE MODE SX SY X1 Y1 X2 Y2
//   fill FRAME STROKE
// decode() reads either; a damaged or cut-off file (a failed check, an
// unknown entry, a value out of range, frames or strokes going backwards,
// more than kMaxEvents events) gives the events read before the damage and
// one error line naming the place, never more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace pel {

struct StrokeEvent {
  enum class Kind { Hole, Line, Fill };
  Kind kind = Kind::Hole;
  int frame = 0;
  int stroke = 0;
  int mode = 0;
  glm::vec2 scale{1.0f};
  glm::vec2 a{0.0f};
  glm::vec2 b{0.0f};
  bool operator==(const StrokeEvent&) const = default;
};

class StrokeRecording {
 public:
  static constexpr std::size_t kMaxEvents = 200000;
  static constexpr std::size_t kChunkEvents = 4096;

  const std::vector<StrokeEvent>& events() const { return events_; }
  bool empty() const { return events_.empty(); }
  bool complete() const { return complete_; }
  // The frame after the last event (where new recording continues).
  int endFrame() const { return events_.empty() ? 0 : events_.back().frame + 1; }

  void clear();
  // Adds an event to the current stroke, or to a new one when `newStroke`.
  void add(StrokeEvent event, bool newStroke);
  bool dropLastStroke();
  bool restoreStroke();
  // A dropped stroke is there to restore.
  bool canRestore() const { return !dropped_.empty(); }
  // The dropped strokes can no longer come back (a step of another kind
  // followed them).
  void forgetDropped() { dropped_.clear(); }

  // The recording as a file (version 2).
  std::vector<std::uint8_t> encode() const;
  // Reads a file of either version into `out`: true when it was whole; false
  // after an error line when it was damaged, `out` then holding the events
  // before the damage. `source` names the file in the log.
  static bool decode(std::span<const std::uint8_t> file, const std::string& source, StrokeRecording& out);

 private:
  static bool decodeText(const std::string& text, const std::string& source, StrokeRecording& out);
  static bool decodeBinary(std::span<const std::uint8_t> file, const std::string& source, StrokeRecording& out);

  std::vector<StrokeEvent> events_;
  std::vector<std::vector<StrokeEvent>> dropped_;
  int strokes_ = 0;
  bool complete_ = true;
};

}  // namespace pel
