/*
 * Turns recorded input into text and back, and connects it to the running engine. The recorder
 * observes each frame the input facade makes current and stores it with its time step; replay
 * queues those frames again and runs the engine by the same steps. The text has a header line,
 * then one line per frame made of named items. Reading is all or nothing: the caller's session
 * changes only when every line has been accepted.
 */
#include "platform/input/session.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "platform/input/input_log.h"
#include "platform/runtime/engine.h"
#include "platform/storage/files.h"

namespace pel {
namespace {
// The version written. Text with the version 1 header is still read, but a "path" item in it is
// refused.
constexpr std::string_view kHeader = "pelloria-session 2";
constexpr std::string_view kHeaderVersion1 = "pelloria-session 1";
// Bounds of a frame line's numbers: a step longer than an hour or a position
// a million pixels off any screen is a broken file, not a recording.
constexpr double kMaxStep = 3600.0;
constexpr float kMaxCoordinate = 1.0e6f;

struct PhaseName {
  TouchPhase phase;
  const char* name;
};
constexpr PhaseName kPhases[] = {{TouchPhase::Began, "began"},
                                 {TouchPhase::Moved, "moved"},
                                 {TouchPhase::Stationary, "stationary"},
                                 {TouchPhase::Ended, "ended"},
                                 {TouchPhase::Canceled, "canceled"}};

// Shortest text that reads back as the same number.
template <class T>
void put(std::string& out, T value) {
  // 32 characters are enough for the longest shortest-form double, which takes 24. Should the
  // conversion fail, nothing is appended.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

// Must directly follow the mouse or touch item it belongs to, as the reader ties it to the item
// before. Samples (1, 2) and (1, 3) give " path 2 1 2 1 3"; an empty list writes nothing.
void putPath(std::string& line, const PointerSamples& samples) {
  if (samples.empty()) return;
  line += " path ";
  put(line, samples.size());
  for (glm::vec2 p : samples) {
    line += ' ';
    put(line, p.x);
    line += ' ';
    put(line, p.y);
  }
}

// A step of 0.5 with the mouse at (10, 20), the left button and key A held gives "dt 0.5 mouse 10
// 20 100 key a".
std::string formatFrame(const SessionFrame& f) {
  std::string line;
  line += "dt ";
  put(line, f.dt);
  const InputFrame& in = f.input;
  line += " mouse ";
  put(line, in.mousePosition.x);
  line += ' ';
  put(line, in.mousePosition.y);
  line += ' ';
  for (bool held : in.mouseHeld) line += held ? '1' : '0';
  putPath(line, in.mouseSamples);
  for (const Touch& t : in.touches) {
    line += " touch ";
    put(line, t.fingerId);
    line += ' ';
    for (const auto& p : kPhases)
      if (p.phase == t.phase) line += p.name;
    line += ' ';
    put(line, t.position.x);
    line += ' ';
    put(line, t.position.y);
    putPath(line, t.samples);
  }
  for (Key k : in.keysHeld) {
    line += " key ";
    line += keyName(k);
  }
  return line;
}

// Reads the space-separated words of one frame line.
class Words {
 public:
  explicit Words(std::string_view line) : rest_(line) {}
  // Exactly one space separates words: two in a row produce an empty word, which returns false and
  // makes the line unreadable.
  bool next(std::string_view& word) {
    if (rest_.empty()) return false;
    size_t space = rest_.find(' ');
    word = rest_.substr(0, space);
    rest_ = space == std::string_view::npos ? std::string_view() : rest_.substr(space + 1);
    return !word.empty();
  }
  bool done() const { return rest_.empty(); }
  template <class T>
  bool number(T& out) {
    std::string_view w;
    if (!next(w)) return false;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    // The whole word has to be the number, so "12x" fails although 12 could be read from it.
    return ec == std::errc() && end == w.data() + w.size();
  }

 private:
  std::string_view rest_;
};

// A position on (or well around) any screen: finite and within kMaxCoordinate.
bool plausible(glm::vec2 position) {
  // from_chars also accepts "inf" and "nan", so such words get as far as this check.
  return std::isfinite(position.x) && std::isfinite(position.y) && std::fabs(position.x) <= kMaxCoordinate &&
         std::fabs(position.y) <= kMaxCoordinate;
}

// Reads "N X1 Y1 ... XN YN" into `samples` (empty before); false with `why`
// set when it is not such a path.
bool parsePath(Words& words, PointerSamples& samples, std::string& why) {
  size_t count = 0;
  // More than Capacity positions would make add() thin out the list, so such a count is refused
  // rather than altered. A list that already has samples means a second path for the same pointer.
  if (!words.number(count) || count == 0 || count > PointerSamples::Capacity || !samples.empty()) return false;
  for (size_t i = 0; i < count; ++i) {
    glm::vec2 p;
    if (!words.number(p.x) || !words.number(p.y)) return false;
    if (!plausible(p)) {
      why = "has a path position that is not a finite screen position";
      return false;
    }
    // add() skips a position equal to the last, so the list can end up shorter than `count`.
    samples.add(p);
  }
  return true;
}

// Reads one frame line of a session of this format version; false with
// `why` set when it is not one.
bool parseFrame(std::string_view line, int version, SessionFrame& out, std::string& why) {
  SessionFrame f;
  Words words(line);
  std::string_view item;
  // The reason for any malformed item; the range checks below replace it with a more exact one.
  why = "is not a frame";
  // The pointer a "path" item belongs to: the mouse or touch item before it.
  PointerSamples* lastPointer = nullptr;
  while (!words.done()) {
    if (!words.next(item)) return false;
    PointerSamples* pointer = nullptr;
    if (item == "path") {
      if (version < 2 || !lastPointer || !parsePath(words, *lastPointer, why)) return false;
    } else if (item == "dt") {
      if (!words.number(f.dt)) return false;
      // The negated range also refuses NaN.
      if (!(f.dt >= 0.0 && f.dt <= kMaxStep)) {
        why = "has a dt that is not a step from 0 to " + std::to_string(static_cast<int>(kMaxStep)) + " seconds";
        return false;
      }
    } else if (item == "mouse") {
      std::string_view buttons;
      if (!words.number(f.input.mousePosition.x) || !words.number(f.input.mousePosition.y) ||
          !words.next(buttons) || buttons.size() != 3)
        return false;
      if (!plausible(f.input.mousePosition)) {
        why = "has a mouse position that is not a finite screen position";
        return false;
      }
      for (size_t i = 0; i < 3; ++i) {
        if (buttons[i] != '0' && buttons[i] != '1') return false;
        f.input.mouseHeld[i] = buttons[i] == '1';
      }
      pointer = &f.input.mouseSamples;
    } else if (item == "touch") {
      Touch t;
      std::string_view phase;
      if (!words.number(t.fingerId) || !words.next(phase)) return false;
      bool known = false;
      for (const auto& p : kPhases)
        if (phase == p.name) t.phase = p.phase, known = true;
      if (!known || !words.number(t.position.x) || !words.number(t.position.y)) return false;
      if (!plausible(t.position)) {
        why = "has a touch position that is not a finite screen position";
        return false;
      }
      f.input.touches.push_back(t);
      // Adding another touch may move the vector's elements and leave this pointer stale, but it
      // is replaced at the end of that same pass, before a path can use it.
      pointer = &f.input.touches.back().samples;
    } else if (item == "key") {
      std::string_view name;
      if (!words.next(name)) return false;
      Key k = keyFromName(std::string(name));
      if (k == Key::Unknown) return false;
      f.input.keysHeld.insert(k);
    } else {
      return false;
    }
    // Stays null after a dt, key or path item, so a path right after one of those is refused.
    lastPointer = pointer;
  }
  out = std::move(f);
  return true;
}
}  // namespace

std::string formatSession(const Session& session) {
  std::string text(kHeader);
  text += '\n';
  for (const SessionFrame& f : session.frames) {
    text += formatFrame(f);
    text += '\n';
  }
  return text;
}

bool parseSession(const std::string& text, Session& out) {
  Session session;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  int version = 0;
  while (std::getline(lines, line)) {
    ++number;
    // getline leaves the '\r' of a CRLF line ending, which would spoil the header comparison and
    // the last word of a frame.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1) {
      version = line == kHeader ? 2 : line == kHeaderVersion1 ? 1 : 0;
      if (version == 0) {
        log::error(input_log::kSessionHeader, "line 1 is not \"" + std::string(kHeader) + "\" or \"" +
                                                   std::string(kHeaderVersion1) + "\"");
        return false;
      }
      continue;
    }
    // Skipped lines are still counted, so the number in an error message matches the line in the
    // file.
    if (!line.empty() && line.front() == '#') continue;
    SessionFrame frame;
    std::string why;
    if (!parseFrame(line, version, frame, why)) {
      log::error(input_log::kSessionLine, "line " + std::to_string(number) + " " + why + ": " + line);
      return false;
    }
    session.frames.push_back(std::move(frame));
  }
  if (number == 0) {
    log::error(input_log::kSessionEmpty);
    return false;
  }
  out = std::move(session);
  return true;
}

bool saveSession(const std::string& path, const Session& session) {
  if (files::writeText(path, formatSession(session))) return true;
  log::error(input_log::kSessionNotWritten, path);
  return false;
}

bool loadSession(const std::string& path, Session& out) {
  std::string text;
  if (!files::readText(path, text)) {
    log::error(input_log::kSessionUnreadable, path);
    return false;
  }
  return parseSession(text, out);
}

// The observer holds a pointer to this recorder, so it has to be removed before the recorder goes
// away.
SessionRecorder::~SessionRecorder() { stop(); }

void SessionRecorder::start() {
  recording_ = true;
  // The step is taken from the engine's clock: a difference of two clock
  // readings added back to the earlier one gives the later one exactly, so
  // the replayed clock passes through the recorded times.
  double last = Engine::exists() ? Engine::current().time() : 0.0;
  // `last` lives inside the observer and moves on with each frame. Starting again appends to the
  // frames already recorded, and the pause in between is not counted because `last` is read
  // afresh.
  input().setFrameObserver([this, last](const InputFrame& frame) mutable {
    const double now = Engine::exists() ? Engine::current().time() : last;
    session_.frames.push_back({now - last, frame});
    last = now;
  });
}

void SessionRecorder::stop() {
  // A recorder that is not recording leaves the facade's single observer alone, as it may belong
  // to someone else.
  if (!recording_) return;
  recording_ = false;
  input().setFrameObserver(nullptr);
}

// Needs attachInput() to have been called, so that each runFrame() polls the frame just queued.
// The queue should be empty beforehand: poll() takes the oldest frame first, and leftovers would
// shift every input to a later step.
void replaySession(Engine& engine, const Session& session) {
  for (const SessionFrame& f : session.frames) {
    input().queue(f.input);
    engine.runFrame(f.dt);
  }
}

}  // namespace pel
