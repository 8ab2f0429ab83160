/*
 * Keeps the card's draws as one flat list of events and turns that list into text and back. add()
 * appends to the current stroke; dropLastStroke() moves the last stroke onto a stack and
 * restoreStroke() takes the newest one back from it. On each of these paths frame numbers in the
 * list never decrease, which parse() also demands of a text. parse() fills a separate recording
 * and hands it over only when the whole text has passed.
 */
#include "engine/stroke_recording.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/engine_log.h"

namespace pel {
namespace {

constexpr const char* kHeader = "pelloria-strokes 1";
// Surface points lie within the picture, a few thousand pixels at most; a
// brush scale is a small factor.
constexpr float kMaxCoordinate = 1.0e6f;
constexpr float kMaxScale = 1.0e3f;

// Without a precision, std::to_chars gives the shortest digits that identify the float, so 0.1f is
// written as 0.1; 32 characters hold any result.
std::string number(float v) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

// One form per event, so that a file reads back equal to what was recorded:
// a hole's second point is its first, a fill has no mode, scale or points.
StrokeEvent canonical(StrokeEvent e) {
  if (e.kind == StrokeEvent::Kind::Hole) e.b = e.a;
  if (e.kind == StrokeEvent::Kind::Fill) {
    e.mode = 0;
    e.scale = glm::vec2(1.0f);
    e.a = e.b = glm::vec2(0.0f);
  }
  return e;
}

}  // namespace

void StrokeRecording::clear() {
  events_.clear();
  dropped_.clear();
  strokes_ = 0;
  complete_ = true;
}

void StrokeRecording::add(StrokeEvent event, bool newStroke) {
  // Once the limit was hit, later events are refused even if dropLastStroke() has made room, so
  // the recording gets no gap in its middle; clear() lifts this.
  if (!complete_) return;
  if (events_.size() >= kMaxEvents) {
    complete_ = false;
    log::info(engine_log::kRecordingFull);
    return;
  }
  // The first event opens stroke 1 even when the caller asks for no new stroke, because parse()
  // refuses a stroke number below 1.
  if (newStroke || strokes_ == 0) {
    ++strokes_;
    dropped_.clear();
  }
  event = canonical(event);
  event.stroke = strokes_;
  // An earlier frame is raised to the last one: after an event in frame 40, one in frame 35 is
  // stored as 40.
  if (!events_.empty() && event.frame < events_.back().frame) event.frame = events_.back().frame;
  events_.push_back(event);
}

bool StrokeRecording::dropLastStroke() {
  if (events_.empty()) return false;
  // strokes_ is not lowered here, so with strokes 1 to 3 and 3 dropped, the next new stroke is
  // number 4.
  const int last = events_.back().stroke;
  std::vector<StrokeEvent> stroke;
  while (!events_.empty() && events_.back().stroke == last) {
    // Events come off the end newest first; inserting at the front keeps them in drawing order.
    stroke.insert(stroke.begin(), events_.back());
    events_.pop_back();
  }
  dropped_.push_back(std::move(stroke));
  return true;
}

bool StrokeRecording::restoreStroke() {
  if (dropped_.empty()) return false;
  for (StrokeEvent e : dropped_.back()) {
    if (!events_.empty() && e.frame < events_.back().frame) e.frame = events_.back().frame;
    events_.push_back(e);
  }
  dropped_.pop_back();
  return true;
}

std::string StrokeRecording::format() const {
  std::string out = std::string(kHeader) + "\n";
  for (const StrokeEvent& e : events_) {
    const std::string head = std::to_string(e.frame) + " " + std::to_string(e.stroke);
    switch (e.kind) {
      case StrokeEvent::Kind::Fill:
        out += "fill " + head + "\n";
        break;
      case StrokeEvent::Kind::Hole:
        out += "hole " + head + " " + std::to_string(e.mode) + " " + number(e.scale.x) + " " + number(e.scale.y) + " " +
               number(e.a.x) + " " + number(e.a.y) + "\n";
        break;
      case StrokeEvent::Kind::Line:
        out += "line " + head + " " + std::to_string(e.mode) + " " + number(e.scale.x) + " " + number(e.scale.y) + " " +
               number(e.a.x) + " " + number(e.a.y) + " " + number(e.b.x) + " " + number(e.b.y) + "\n";
        break;
    }
  }
  return out;
}

bool StrokeRecording::parse(const std::string& text, const std::string& source, StrokeRecording& out) {
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 1;
  auto fail = [&](const std::string& why) {
    log::error(engine_log::kRecordingMalformed, source + " line " + std::to_string(lineNumber) + ": " + why);
    return false;
  };
  if (!std::getline(lines, line) || line != kHeader) return fail("not a stroke file");
  StrokeRecording read;
  while (std::getline(lines, line)) {
    ++lineNumber;
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    StrokeEvent e;
    std::vector<double> n;
    double v = 0;
    while (words >> v) n.push_back(v);
    // Reading stops at the end of the line or at a word that is no number; only the first sets
    // eof.
    if (!words.eof()) return fail("not a number");
    // The limit covers frame and stroke numbers too, which keeps the casts to int below within
    // range.
    for (double x : n)
      if (!std::isfinite(x) || std::abs(x) > kMaxCoordinate) return fail("a value out of range");
    const std::size_t want = kind == "fill" ? 2 : kind == "hole" ? 7 : kind == "line" ? 9 : 0;
    if (want == 0) return fail("unknown entry \"" + kind + "\"");
    if (n.size() != want) return fail("wrong count of numbers");
    e.kind = kind == "fill" ? StrokeEvent::Kind::Fill : kind == "hole" ? StrokeEvent::Kind::Hole : StrokeEvent::Kind::Line;
    e.frame = static_cast<int>(n[0]);
    e.stroke = static_cast<int>(n[1]);
    // Comparing with the cast value finds fractions: 2.5 becomes 2 and differs.
    if (n[0] != e.frame || n[1] != e.stroke || e.frame < 0 || e.stroke < 1) return fail("a frame or stroke is no count");
    if (!read.events_.empty() && (e.frame < read.events_.back().frame || e.stroke < read.events_.back().stroke))
      return fail("frames or strokes go backwards");
    if (e.kind != StrokeEvent::Kind::Fill) {
      if (n[2] != 0 && n[2] != 1) return fail("the mode is neither 0 nor 1");
      e.mode = static_cast<int>(n[2]);
      e.scale = {static_cast<float>(n[3]), static_cast<float>(n[4])};
      if (std::abs(e.scale.x) > kMaxScale || std::abs(e.scale.y) > kMaxScale) return fail("a brush scale out of range");
      e.a = {static_cast<float>(n[5]), static_cast<float>(n[6])};
      if (e.kind == StrokeEvent::Kind::Line) e.b = {static_cast<float>(n[7]), static_cast<float>(n[8])};
    }
    if (read.events_.size() >= kMaxEvents) return fail("more strokes than a recording keeps");
    read.events_.push_back(canonical(e));
    // New strokes continue after the file's last number: 7 here makes the next one 8.
    read.strokes_ = e.stroke;
  }
  out = std::move(read);
  return true;
}

}  // namespace pel
