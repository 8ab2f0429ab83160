/*
 * Starts an Xvfb process that picks its own display and reports the number through a pipe: the
 * server writes to the descriptor given with -displayfd, and the constructor reads until a newline
 * arrives. On failure the display name stays empty and the problem text is set.
 */
#include "app/xvfb.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace pel::test {

Xvfb::Xvfb(const std::string& outputDir, int screenWidth, int screenHeight) {
  int fds[2];
  if (::pipe(fds) != 0) {
    problem_ = "no pipe";
    return;
  }
  server_ = std::make_unique<Process>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                               std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24",
                               "-nolisten", "tcp", "-noreset"},
      EnvChanges{}, outputDir);
  ::close(fds[1]);
  std::string text;
  pollfd p{fds[0], POLLIN, 0};
  while (server_->started() && text.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0) {
    char buffer[32];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    // Zero means that no write end is open any more, as when the server exits early; the parent
    // closed its own copy above for this.
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  if (text.find('\n') == std::string::npos) {
    problem_ = server_->started() ? "Xvfb did not report a display within 10 s" : "Xvfb could not be started";
    return;
  }
  display_ = ":" + text.substr(0, text.find('\n'));
}

Xvfb::~Xvfb() {
  if (!server_) return;
  server_->signal(SIGTERM);
  server_->wait(std::chrono::seconds(5));
}

}  // namespace pel::test
