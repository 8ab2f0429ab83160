// What the HTTP client's backends (libcurl, the browser's fetch) share, and
// what each backend provides: request.cpp holds Request and the parts of
// Session that are the same for both, on top of these two types.
//
// A Transfer is one transfer's outcome as Request reads it; a backend derives
// its own with the handles it needs. A SessionCore keeps the settings and the
// running transfers: poll() moves them on without waiting and finishes the
// ones that ended (done, with a status and body or a transport failure);
// release() stops a transfer, frees what the backend holds for it and takes
// it out of `running`; checkSettings() writes the error lines of settings
// that cannot work. makeSessionCore() makes the backend's core.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/http/http_client.h"

namespace pel::http {

struct Transfer {
  virtual ~Transfer() = default;
  bool done = false;
  bool failed = false;
  std::string error;
  int status = 0;
  std::string body;
};

struct SessionCore {
  virtual ~SessionCore() = default;
  virtual void poll() = 0;
  virtual void release(Transfer& transfer) = 0;
  virtual void checkSettings(const Settings& settings) const = 0;

  Settings settings;
  std::vector<std::shared_ptr<Transfer>> running;
};

std::shared_ptr<SessionCore> makeSessionCore();

// A transfer that ended before it began, with `error`.
std::shared_ptr<Transfer> failedTransfer(std::string error);

}  // namespace pel::http
