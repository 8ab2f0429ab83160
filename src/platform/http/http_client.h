// HTTP client that never blocks the frame loop.
//
// A Session runs any number of transfers at once. post() starts a POST with a
// URL-encoded form body (fields in the given order, names and values
// percent-encoded) and returns at once with a Request. Nothing happens on the
// network between calls: every Request::finished() and Session::poll() moves
// all of the session's transfers on as far as they can go without waiting,
// so a frame task that asks finished() once per frame drives its transfer.
//
// A finished Request has either a reply (status() and body(), whatever the
// status code) or a transport failure (transportFailed(), with
// transportError() describing it: no connection, name resolution, TLS
// verification, a time-out, a reply larger than the cap). Destroying or
// cancel()ing a Request before it finishes stops its transfer and frees it;
// a Request never outlives what it needs, whatever happens to its Session.
//
// Settings (platform/http/http_settings.h) apply to the transfers started
// after they are set. The client writes no per-transfer lines to the debug
// log, so the form's values and the reply stay out of it; set-up faults (a
// configured CA file that does not exist) are error lines.
//
// Main thread only. No call throws.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/http_settings.h"

namespace pel::http {

struct FormField {
  std::string name;
  std::string value;
};
using Form = std::vector<FormField>;

struct Transfer;  // the backend's state of one transfer
struct SessionCore;  // the backend's state of a session

class Request {
 public:
  Request() = default;  // no transfer: finished, with a transport failure
  Request(Request&&) noexcept = default;
  Request& operator=(Request&& other) noexcept;
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;
  ~Request();

  // Moves the session's transfers on without waiting; true once this one
  // has its reply or its transport failure.
  bool finished();
  // Whether it ended without a reply.
  bool transportFailed() const;
  // What went wrong ("" unless transportFailed()).
  const std::string& transportError() const;
  // The reply's HTTP status code (0 without a reply).
  int status() const;
  // The reply body ("" without a reply).
  const std::string& body() const;
  // Stops an unfinished transfer (it becomes a transport failure).
  void cancel();

 private:
  friend class Session;
  Request(std::shared_ptr<SessionCore> core, std::shared_ptr<Transfer> transfer);
  std::shared_ptr<SessionCore> core_;
  std::shared_ptr<Transfer> transfer_;
};

class Session {
 public:
  explicit Session(Settings settings = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Starts a POST of `form` to `url` (http or https only).
  Request post(const std::string& url, const Form& form);
  // Moves every transfer on without waiting.
  void poll();
  // Waits at most `limit` for network activity of a transfer (for programs
  // that have nothing else to do, never for a frame).
  void waitForActivity(std::chrono::milliseconds limit);
  // Transfers started and not yet finished or cancelled.
  int runningCount() const;

  const Settings& settings() const;
  void setSettings(Settings settings);

 private:
  std::shared_ptr<SessionCore> core_;
};

// The app's session, made at first use with default settings; the shell
// gives it the deployment's settings at start-up.
Session& appSession();

}  // namespace pel::http
