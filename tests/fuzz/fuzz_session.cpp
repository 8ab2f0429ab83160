// Fuzzes the recorded-session reader with arbitrary texts. Whatever the text
// holds, reading must not crash; a session it accepts has finite steps and
// positions, and its text reads back to the same text.
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/input/session.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pel::log::setEcho(false);
  return 0;
}

namespace {
bool finite(glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  pel::Session session;
  if (!pel::parseSession(text, session)) {
    if (!session.frames.empty()) std::abort();  // untouched on failure
    return 0;
  }
  for (const pel::SessionFrame& frame : session.frames) {
    if (!std::isfinite(frame.dt) || frame.dt < 0.0 || !finite(frame.input.mousePosition)) std::abort();
    for (const pel::Touch& touch : frame.input.touches)
      if (!finite(touch.position)) std::abort();
  }
  const std::string formatted = pel::formatSession(session);
  pel::Session back;
  if (!pel::parseSession(formatted, back) || pel::formatSession(back) != formatted) std::abort();
  return 0;
}
