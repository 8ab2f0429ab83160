#include "platform/share/share_sheet.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"

extern char** environ;

namespace pel {
namespace {

ShareSheet*& chosenSheet() {
  static ShareSheet* sheet = nullptr;
  return sheet;
}

bool taken(const std::string& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// The first entry name "share-N" of the outbox whose picture and text names are both free.
std::string freeEntry(const std::string& outbox) {
  for (unsigned n = 1;; ++n) {
    std::string base = outbox + "/share-" + std::to_string(n);
    if (!taken(base + ".png") && !taken(base + ".txt")) return base;
  }
}

}  // namespace

std::string shareMessage(std::string_view text, std::string_view link) {
  std::string message(text);
  if (!link.empty()) {
    message += '\t';
    message += link;
  }
  return message;
}

DesktopShareSheet::DesktopShareSheet(std::string opener) : opener_(std::move(opener)) {}

std::string DesktopShareSheet::outboxFolder() { return paths::dataFolder() + "/outbox"; }

void DesktopShareSheet::share(std::string_view text, std::string_view link, const std::string& imagePath) {
  reapEnded();
  std::vector<std::uint8_t> picture;
  if (!files::readBytes(imagePath, picture)) {
    log::error("share sheet: cannot read the picture " + imagePath);
    return;
  }
  const std::string outbox = outboxFolder();
  if (!files::createFolder(outbox)) {
    log::error("share sheet: cannot create the outbox " + outbox);
    return;
  }
  const std::string base = freeEntry(outbox);
  const std::string message = shareMessage(text, link);
  if (!files::replaceAtomically(base + ".png", picture) || !files::replaceAtomically(base + ".txt", message)) {
    files::deleteFile(base + ".png");
    log::error("share sheet: cannot write to the outbox " + outbox);
    return;
  }
  log::info("share sheet: placed " + base + ".png");
  if (!opener_.empty()) startOpener(base + ".png", message);
}

void DesktopShareSheet::startOpener(const std::string& picture, const std::string& message) {
  std::string program = opener_;
  std::string first = picture;
  std::string second = message;
  char* argv[] = {program.data(), first.data(), second.data(), nullptr};
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log::error("share sheet: cannot start " + opener_ + ": " + std::strerror(rc));
    return;
  }
  children_.push_back(pid);
}

void DesktopShareSheet::reapEnded() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    return got == pid || (got < 0 && errno == ECHILD);
  });
}

void DesktopShareSheet::waitForChildren() {
  for (pid_t pid : children_) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  children_.clear();
}

DesktopShareSheet& desktopShareSheet() {
  static DesktopShareSheet desktop;
  return desktop;
}

ShareSheet& shareSheet() {
  ShareSheet* chosen = chosenSheet();
  return chosen ? *chosen : desktopShareSheet();
}

void setShareSheet(ShareSheet* sheet) { chosenSheet() = sheet; }

}  // namespace pel
