#include "platform/share/link_opener.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/share/quiet_spawn.h"
#include "platform/share/share_log.h"

namespace pel {
namespace {

LinkOpener*& chosenOpener() {
  static LinkOpener* opener = nullptr;
  return opener;
}

}  // namespace

DesktopLinkOpener::DesktopLinkOpener(std::string program) : program_(std::move(program)) {}

void DesktopLinkOpener::open(std::string_view url) {
  reapEnded();
  log::info(share_log::kOpeningLink, url);
  int error = 0;
  const pid_t pid = spawnQuietly({program_, std::string(url)}, error);
  if (pid < 0) {
    log::error(share_log::kLinkOpenerNotStarted, program_ + ": " + std::strerror(error));
    return;
  }
  children_.push_back(pid);
}

void DesktopLinkOpener::reapEnded() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    return got == pid || (got < 0 && errno == ECHILD);
  });
}

void DesktopLinkOpener::waitForChildren() {
  for (pid_t pid : children_) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  children_.clear();
}

LinkOpener& linkOpener() {
  static DesktopLinkOpener desktop;
  LinkOpener* chosen = chosenOpener();
  return chosen ? *chosen : desktop;
}

void setLinkOpener(LinkOpener* opener) { chosenOpener() = opener; }

}  // namespace pel
