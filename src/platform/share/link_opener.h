// Link opener: hands a URL to the app registered for it (browser, store app).
//
// open() reports nothing and never throws; a link that nothing opens fails
// silently apart from an error line in the debug log. The desktop opener starts
// "xdg-open URL" from an argument vector (posix_spawnp, searched on PATH), so
// the URL reaches the program as one argument and no shell ever sees it; it
// writes an info line naming the URL, and what the program prints goes to
// /dev/null, not to the app's standard error. The
// recording opener keeps the URLs for tests. linkOpener() is the opener in
// force for the app; setLinkOpener() swaps it.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace pel {

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Asks the platform to open `url`.
  virtual void open(std::string_view url) = 0;
};

class DesktopLinkOpener : public LinkOpener {
 public:
  explicit DesktopLinkOpener(std::string program = "xdg-open");
  // Starts the program with `url` as its only argument and returns at once.
  // Children that have ended are reaped on each call.
  void open(std::string_view url) override;
  // Blocks until every child started so far has ended and reaps it.
  void waitForChildren();

 private:
  void reapEnded();
  std::string program_;
  std::vector<pid_t> children_;
};

class RecordingLinkOpener : public LinkOpener {
 public:
  void open(std::string_view url) override { urls.emplace_back(url); }
  std::vector<std::string> urls;
};

// The opener in force: the desktop opener unless one was set.
LinkOpener& linkOpener();
// Makes `opener` the opener in force (not owned; it must outlive its use);
// nullptr restores the desktop opener.
void setLinkOpener(LinkOpener* opener);

}  // namespace pel
