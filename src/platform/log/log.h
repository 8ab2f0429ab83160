// Debug log: the engine's developer log of info and error lines.
//
// Every line goes to standard error prefixed by its level. While a LogCapture
// is alive the lines are also kept in it, so a test can assert that an error
// line was written. Logging never throws and may be called from any code on
// the main thread. Work on another thread logs under a LogHold, which keeps
// that thread's lines until the main thread hands them on with log::replay().
//
// A module names the lines it writes in a table of log codes (an X-macro of
// name and fixed text, see PEL_LOG_CODES); a coded line reads
// "<module>: <text>: <detail>" and tests assert on its code, not its wording.
// Lines whose wording is fixed by the app's behaviour are written uncoded.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

enum class LogLevel { Info, Error };

// One kind of log line of a module. Codes compare by module and name; the
// empty code marks an uncoded line.
struct LogCode {
  std::string_view module;
  std::string_view name;
  std::string_view text;
  friend constexpr bool operator==(const LogCode& a, const LogCode& b) {
    return a.module == b.module && a.name == b.name;
  }
};
// "<module>.<name>", for test failure messages.
std::ostream& operator<<(std::ostream& out, const LogCode& code);

struct LogLine {
  LogLevel level;
  std::string text;    // the whole line as written
  LogCode code{};      // empty for an uncoded line
  std::string detail;  // what followed the code's text
};

namespace log {
// Writes an uncoded info line.
void info(std::string_view line);
// Writes an uncoded error line.
void error(std::string_view line);
// Writes "<module>: <text>", followed by ": <detail>" when there is a detail.
void info(const LogCode& code, std::string_view detail = {});
void error(const LogCode& code, std::string_view detail = {});
// Turns the copy to standard error on or off (on by default).
void setEcho(bool echo);
// Writes lines kept by a LogHold, in their order, as if written now.
void replay(const std::vector<LogLine>& lines);
// The app's own debug-log hook (util::showAppXLog): takes a progress line and
// writes it nowhere, not even to a capture.
inline void discard(std::string_view) {}
}  // namespace log

// While it lives, the lines written on its own thread are kept in it instead
// of being written; holds on one thread nest (the innermost keeps the lines).
class LogHold {
 public:
  LogHold();
  ~LogHold();
  LogHold(const LogHold&) = delete;
  LogHold& operator=(const LogHold&) = delete;

  // The lines kept so far, in their order; the hold is empty afterwards.
  std::vector<LogLine> take() { return std::move(lines_); }

 private:
  friend void deliver(LogLevel, std::string_view, const LogCode&, std::string_view);
  std::vector<LogLine> lines_;
  LogHold* outer_ = nullptr;
};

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
  // Number of error (info) lines of `code` whose detail contains `detail`.
  int errorCount(const LogCode& code, std::string_view detail = {}) const;
  int infoCount(const LogCode& code, std::string_view detail = {}) const;
  bool hasError(const LogCode& code, std::string_view detail = {}) const { return errorCount(code, detail) > 0; }
  bool hasInfo(const LogCode& code, std::string_view detail = {}) const { return infoCount(code, detail) > 0; }
  // The codes of the error lines, in the order written (uncoded ones empty).
  std::vector<LogCode> errorCodes() const;
  void clear() { lines_.clear(); }

 private:
  friend void deliver(LogLevel, std::string_view, const LogCode&, std::string_view);
  std::vector<LogLine> lines_;
};

}  // namespace pel

// Defines a module's log codes in the enclosing namespace from its table, a
// macro that applies its argument to each (name, text) pair, one per line:
//
//   #define PEL_RENDER_LOG(X)
//     X(kShaderUnreadable, "shader file cannot be read")
//     X(kNoContext, "no current graphics context")
//   namespace pel::render_log { PEL_LOG_CODES("render", PEL_RENDER_LOG) }
//
// (each line of the table ending in a backslash) gives
// `inline constexpr LogCode kShaderUnreadable{"render", "kShaderUnreadable", ...}`
// and so on, and `kModule`, the module's name.
#define PEL_LOG_CODES(module_name, TABLE)                    \
  inline constexpr std::string_view kModule = module_name; \
  TABLE(PEL_LOG_CODE_DEFINE_)
#define PEL_LOG_CODE_DEFINE_(id, fixed_text) inline constexpr ::pel::LogCode id{kModule, #id, fixed_text};
