// Recorded input sessions: the device state of consecutive frames, written
// as plain text, recorded from the input facade and replayed into it.
//
// File format (UTF-8 text, one line per frame, '\n' line ends):
//
//   pelloria-session 2                       first line, the format version
//   # any text                               comment lines are skipped
//   dt 0.0166667 mouse 120 300 100 path 2 118 300 120 300 touch 0 began 120 300 key up key i
//
// A frame line is a sequence of items separated by single spaces:
//   dt SECONDS            the frame's clock step (optional; 0 when absent)
//   mouse X Y BUTTONS     mouse position and held buttons as three 0/1 digits
//                         in the order left, right, middle (optional; the
//                         mouse at 0 0 with no button held when absent)
//   touch ID PHASE X Y    one touch: finger id, phase (began, moved,
//                         stationary, ended, canceled) and position; repeated
//   path N X1 Y1 ... XN YN
//                         the motion samples of the mouse or touch item just
//                         before it (input.h), 1 to PointerSamples::Capacity
//                         positions in order; absent when it has none
//   key NAME              one held key by its keyName(); repeated
// A dt must be a finite step from 0 to 3600 seconds and every position finite
// and within a million pixels; a line breaking that is refused like any
// other faulty line. An empty line is a frame with nothing held. Numbers are written with
// enough digits to read back the same float, so a replay is frame-exact.
// Positions are screen pixels, origin bottom-left, y up.
//
// Version 1 is the same without "path" items: its frames have no motion
// samples, so each pointer counts with its frame's position alone. Sessions
// are written as version 2; both versions are read.
//
// Recording: SessionRecorder installs itself as the facade's frame observer
// and appends every polled frame; its step is the advance of the running
// engine's clock since the previous frame, so a replay passes through the
// same clock readings. A session recorded from a reset facade replays
// exactly into a reset facade (down/up edges compare with the frame before).
// Replay: replaySession() queues each frame and runs one engine frame with
// its recorded step, so the engine sees the same input on the same frames.
#pragma once

#include <string>
#include <vector>

#include "platform/input/input.h"

namespace pel {

class Engine;

struct SessionFrame {
  double dt = 0.0;
  InputFrame input;
};

struct Session {
  std::vector<SessionFrame> frames;
};

// The text of a session in the format above.
std::string formatSession(const Session& session);
// Reads a session text; false after an error line naming the faulty line,
// leaving `out` untouched.
bool parseSession(const std::string& text, Session& out);
// Whole-file forms of the two above.
bool saveSession(const std::string& path, const Session& session);
bool loadSession(const std::string& path, Session& out);

// Appends every frame the input facade polls while it is recording.
class SessionRecorder {
 public:
  SessionRecorder() = default;
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // Becomes the facade's frame observer (replacing any other).
  void start();
  // Removes the observer; the recorded frames stay.
  void stop();
  bool recording() const { return recording_; }
  const Session& session() const { return session_; }

 private:
  Session session_;
  bool recording_ = false;
};

// Plays a session: for each frame, queues its input and runs one frame of
// `engine` with its step.
void replaySession(Engine& engine, const Session& session);

}  // namespace pel
