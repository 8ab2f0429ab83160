/*
 * Sends every log line through deliver(), which picks its destination. If the calling thread has a
 * hold, the line goes there and nowhere else; otherwise it is echoed to standard error, if echo is
 * on, and copied to every live capture. Holds and captures register themselves on construction and
 * leave on destruction, and the counting methods search the lines a capture has kept.
 */
#include "platform/log/log.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace pel {
void deliver(LogLevel level, std::string_view line, const LogCode& code, std::string_view detail);

namespace {
// A static inside a function is built on first use, so logging works even while other files'
// globals are still being constructed.
std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> list;
  return list;
}
bool& echoEnabled() {
  static bool echo = true;
  return echo;
}
// Each thread has its own innermost hold, so checking and filling it needs no lock.
thread_local LogHold* heldHere = nullptr;

template <typename Match>
int countLines(const std::vector<LogLine>& lines, LogLevel level, Match match) {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.level == level && match(l); }));
}
int countFragment(const std::vector<LogLine>& lines, LogLevel level, std::string_view fragment) {
  return countLines(lines, level, [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}
int countCode(const std::vector<LogLine>& lines, LogLevel level, const LogCode& code, std::string_view detail) {
  return countLines(lines, level, [&](const LogLine& l) {
    return l.code == code && l.detail.find(detail) != std::string::npos;
  });
}
void deliverCoded(LogLevel level, const LogCode& code, std::string_view detail) {
  std::string line;
  // The 4 covers two ": " separators of two characters each.
  line.reserve(code.module.size() + code.text.size() + detail.size() + 4);
  line.append(code.module).append(": ").append(code.text);
  if (!detail.empty()) line.append(": ").append(detail);
  deliver(level, line, code, detail);
}
}  // namespace

std::ostream& operator<<(std::ostream& out, const LogCode& code) {
  if (code.module.empty()) return out << "(uncoded)";
  return out << code.module << '.' << code.name;
}

void deliver(LogLevel level, std::string_view line, const LogCode& code, std::string_view detail) {
  if (heldHere) {
    // The text and detail are copied, but the code holds string views, so its strings must outlive
    // the kept line; those from PEL_LOG_CODES are literals and do.
    heldHere->lines_.push_back({level, std::string(line), code, std::string(detail)});
    return;
  }
  if (echoEnabled()) {
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info]",
                 static_cast<int>(line.size()), line.data());
  }
  for (LogCapture* capture : captures())
    capture->lines_.push_back({level, std::string(line), code, std::string(detail)});
}

namespace log {
void info(std::string_view line) { deliver(LogLevel::Info, line, {}, {}); }
void error(std::string_view line) { deliver(LogLevel::Error, line, {}, {}); }
void info(const LogCode& code, std::string_view detail) { deliverCoded(LogLevel::Info, code, detail); }
void error(const LogCode& code, std::string_view detail) { deliverCoded(LogLevel::Error, code, detail); }
void setEcho(bool echo) { echoEnabled() = echo; }
// The text is already complete and goes straight to deliver(), so the module prefix is not added
// twice. Replaying under a hold moves the lines into that hold.
void replay(const std::vector<LogLine>& lines) {
  for (const LogLine& l : lines) deliver(l.level, l.text, l.code, l.detail);
}
}  // namespace log

LogHold::LogHold() : outer_(heldHere) { heldHere = this; }
// Restores the hold that was current at construction, so nested holds must end in reverse order.
// Lines not taken by then are dropped with the hold.
LogHold::~LogHold() { heldHere = outer_; }

LogCapture::LogCapture() { captures().push_back(this); }
// Removes by value, so captures may end in any order.
LogCapture::~LogCapture() { std::erase(captures(), this); }
int LogCapture::errorCount(std::string_view fragment) const {
  return countFragment(lines_, LogLevel::Error, fragment);
}
int LogCapture::infoCount(std::string_view fragment) const { return countFragment(lines_, LogLevel::Info, fragment); }
int LogCapture::errorCount(const LogCode& code, std::string_view detail) const {
  return countCode(lines_, LogLevel::Error, code, detail);
}
int LogCapture::infoCount(const LogCode& code, std::string_view detail) const {
  return countCode(lines_, LogLevel::Info, code, detail);
}
// One entry per error line, so a code logged twice appears twice.
std::vector<LogCode> LogCapture::errorCodes() const {
  std::vector<LogCode> codes;
  for (const LogLine& l : lines_)
    if (l.level == LogLevel::Error) codes.push_back(l.code);
  return codes;
}

}  // namespace pel
