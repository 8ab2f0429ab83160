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
// File format (UTF-8 text, '\n' line ends), written beside a saved state:
//   pelloria-strokes 1
//   hole FRAME STROKE MODE SX SY X Y
//   line FRAME STROKE MODE SX SY X1 Y1 X2 Y2
//   fill FRAME STROKE
// MODE is 0 (scratch away) or 1 (paint back); numbers are written so that
// they read back exactly. parse() refuses the whole text (with an error line
// naming the line) on any fault: an unknown line, a wrong count of numbers,
// a non-finite or absurd value, frames or strokes going backwards, or more
// than kMaxEvents events.
#pragma once

#include <cstddef>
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

  std::string format() const;
  static bool parse(const std::string& text, const std::string& source, StrokeRecording& out);

 private:
  std::vector<StrokeEvent> events_;
  std::vector<std::vector<StrokeEvent>> dropped_;
  int strokes_ = 0;
  bool complete_ = true;
};

}  // namespace pel
