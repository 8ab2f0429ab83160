// Request and the parts of Session every backend shares (session_core.h).
#include "platform/http/http_client.h"
#include "platform/http/session_core.h"

namespace pel::http {

// `done` is set from the start, so finished() answers true without polling, and cancel() returns
// early and keeps this error text.
std::shared_ptr<Transfer> failedTransfer(std::string error) {
  auto t = std::make_shared<Transfer>();
  t->done = true;
  t->failed = true;
  t->error = std::move(error);
  return t;
}

Request::Request(std::shared_ptr<SessionCore> core, std::shared_ptr<Transfer> transfer)
    : core_(std::move(core)), transfer_(std::move(transfer)) {}

// The transfer held until now is cancelled first, since nothing could read its outcome through
// this Request afterwards. Without the self check, assigning a Request to itself would cancel the
// transfer it is meant to keep.
Request& Request::operator=(Request&& other) noexcept {
  if (this != &other) {
    cancel();
    core_ = std::move(other.core_);
    transfer_ = std::move(other.transfer_);
  }
  return *this;
}

Request::~Request() { cancel(); }

bool Request::finished() {
  if (!transfer_) return true;
  if (!transfer_->done && core_) core_->poll();
  return transfer_->done;
}

bool Request::transportFailed() const { return !transfer_ || transfer_->failed; }

const std::string& Request::transportError() const {
  static const std::string none = "no request";
  return transfer_ ? transfer_->error : none;
}

// 0 covers both a failed and a still running transfer. A server's error answer such as 404 is no
// transport failure and comes back as 404.
int Request::status() const { return transfer_ && !transfer_->failed ? transfer_->status : 0; }

const std::string& Request::body() const {
  static const std::string empty;
  return transfer_ ? transfer_->body : empty;
}

void Request::cancel() {
  if (!transfer_ || transfer_->done) return;
  // Taken out of the core before the outcome is written, so a later poll() cannot replace
  // "cancelled".
  if (core_) core_->release(*transfer_);
  transfer_->done = true;
  transfer_->failed = true;
  transfer_->error = "cancelled";
  transfer_->body.clear();
}

Session::Session(Settings settings) : core_(makeSessionCore()) { setSettings(std::move(settings)); }

Session::~Session() = default;

void Session::poll() { core_->poll(); }

int Session::runningCount() const { return static_cast<int>(core_->running.size()); }

const Settings& Session::settings() const { return core_->settings; }

void Session::setSettings(Settings settings) {
  // Written as a negation so that NaN, which fails every comparison, also falls back to the
  // default.
  if (!(settings.connectTimeoutSeconds > 0.0)) settings.connectTimeoutSeconds = Settings{}.connectTimeoutSeconds;
  if (!(settings.totalTimeoutSeconds > 0.0)) settings.totalTimeoutSeconds = Settings{}.totalTimeoutSeconds;
  core_->checkSettings(settings);
  core_->settings = std::move(settings);
}

Session& appSession() {
  static Session session;
  return session;
}

}  // namespace pel::http
