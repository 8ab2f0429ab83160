/*
 * Starts one helper process for each link and keeps its id until the child has been reaped. The
 * opener in force is looked up on every call, so a swap takes effect at once.
 */
#include "platform/share/link_opener.h"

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
  // Clears out ended children first, so they do not pile up as zombies; those still running wait
  // for a later call.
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

void DesktopLinkOpener::reapEnded() { reapEndedChildren(children_); }

void DesktopLinkOpener::waitForChildren() { waitForAllChildren(children_); }

LinkOpener& linkOpener() {
  static DesktopLinkOpener desktop;
  LinkOpener* chosen = chosenOpener();
  return chosen ? *chosen : desktop;
}

void setLinkOpener(LinkOpener* opener) { chosenOpener() = opener; }

}  // namespace pel
