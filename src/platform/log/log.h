// Debug log: the engine's developer log of info and error lines.
//
// Every line goes to standard error prefixed by its level. While a LogCapture
// is alive the lines are also kept in it, so a test can assert that an error
// line was written. Logging never throws and may be called from any code on
// the main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pel {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace log {
// Writes an info line.
void info(std::string_view line);
// Writes an error line.
void error(std::string_view line);
// Turns the copy to standard error on or off (on by default).
void setEcho(bool echo);
}  // namespace log

// Keeps every line written while it lives; captures nest (the innermost and
// every outer capture all receive the line).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  // Number of error lines containing `fragment` (every error line when empty).
  int errorCount(std::string_view fragment = {}) const;
  // Number of info lines containing `fragment`.
  int infoCount(std::string_view fragment = {}) const;
  bool hasError(std::string_view fragment) const { return errorCount(fragment) > 0; }
  bool hasInfo(std::string_view fragment) const { return infoCount(fragment) > 0; }
  void clear() { lines_.clear(); }

 private:
  friend void deliver(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
};

}  // namespace pel
