#include "platform/log/log.h"

#include <algorithm>
#include <cstdio>

namespace pel {
namespace {
std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> list;
  return list;
}
bool& echoEnabled() {
  static bool echo = true;
  return echo;
}
int countLines(const std::vector<LogLine>& lines, LogLevel level, std::string_view fragment) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(fragment) != std::string::npos;
  }));
}
}  // namespace

void deliver(LogLevel level, std::string_view line) {
  if (echoEnabled()) {
    std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info]",
                 static_cast<int>(line.size()), line.data());
  }
  for (LogCapture* capture : captures()) capture->lines_.push_back({level, std::string(line)});
}

namespace log {
void info(std::string_view line) { deliver(LogLevel::Info, line); }
void error(std::string_view line) { deliver(LogLevel::Error, line); }
void setEcho(bool echo) { echoEnabled() = echo; }
}  // namespace log

LogCapture::LogCapture() { captures().push_back(this); }
LogCapture::~LogCapture() { std::erase(captures(), this); }
int LogCapture::errorCount(std::string_view fragment) const {
  return countLines(lines_, LogLevel::Error, fragment);
}
int LogCapture::infoCount(std::string_view fragment) const {
  return countLines(lines_, LogLevel::Info, fragment);
}

}  // namespace pel
