// The HTTP client on libcurl's multi interface: one multi handle per session,
// one easy handle per transfer, both driven only by non-blocking performs.
#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/http/http_client.h"
#include "platform/log/log.h"

namespace pel::http {

struct Transfer {
  CURL* easy = nullptr;
  bool done = false;
  bool failed = false;
  std::string error;
  int status = 0;
  std::string body;
  std::size_t cap = 0;
  bool overCap = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct SessionCore {
  CURLM* multi = nullptr;
  Settings settings;
  std::vector<std::shared_ptr<Transfer>> running;

  SessionCore();
  ~SessionCore();
  void poll();
  // Takes a transfer out of the multi handle and frees its easy handle.
  void release(Transfer& transfer);
  void finish(Transfer& transfer, CURLcode result);
};

namespace {

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) log::error("http: libcurl could not be initialised");
  });
}

std::shared_ptr<Transfer> failedTransfer(std::string error) {
  auto t = std::make_shared<Transfer>();
  t->done = true;
  t->failed = true;
  t->error = std::move(error);
  return t;
}

std::string overCapText(std::size_t cap) { return "reply larger than " + std::to_string(cap) + " bytes"; }

size_t receive(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (bytes > t->cap - std::min(t->cap, t->body.size())) {
    t->overCap = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, bytes);
  return bytes;
}

// A time limit in whole milliseconds, at least 1 and at most a day.
long milliseconds(double seconds) {
  return std::clamp(static_cast<long>(std::min(seconds, 86400.0) * 1000.0), 1L, 86400L * 1000L);
}

// name=value&name=value, each part percent-encoded; false when curl could not.
bool encodeForm(CURL* easy, const Form& form, std::string& out) {
  auto escaped = [&](const std::string& text, std::string& into) {
    char* e = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    if (!e) return false;
    into += e;
    curl_free(e);
    return true;
  };
  out.clear();
  for (size_t i = 0; i < form.size(); ++i) {
    if (i > 0) out += '&';
    if (!escaped(form[i].name, out)) return false;
    out += '=';
    if (!escaped(form[i].value, out)) return false;
  }
  return true;
}

CURLcode configure(CURL* easy, Transfer& t, const Settings& s, const std::string& url, const std::string& body) {
  CURLcode rc = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (rc == CURLE_OK) rc = curl_easy_setopt(easy, option, value);
  };
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_CONNECTTIMEOUT_MS, milliseconds(s.connectTimeoutSeconds));
  set(CURLOPT_TIMEOUT_MS, milliseconds(s.totalTimeoutSeconds));
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  // The extra CA file takes the place of the system's bundle file; the
  // system's CA folder stays in use beside it.
  if (!s.extraCaFile.empty()) set(CURLOPT_CAINFO, s.extraCaFile.c_str());
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxReplyBytes));
  set(CURLOPT_WRITEFUNCTION, &receive);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
  set(CURLOPT_ERRORBUFFER, t.errorBuffer);
  set(CURLOPT_PRIVATE, static_cast<void*>(&t));
  set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  set(CURLOPT_COPYPOSTFIELDS, body.c_str());
  return rc;
}

}  // namespace

SessionCore::SessionCore() {
  initCurlOnce();
  multi = curl_multi_init();
  if (!multi) log::error("http: libcurl could not make a session");
}

SessionCore::~SessionCore() {
  for (auto& t : running) {
    curl_multi_remove_handle(multi, t->easy);
    curl_easy_cleanup(t->easy);
    t->easy = nullptr;
  }
  if (multi) curl_multi_cleanup(multi);
}

void SessionCore::release(Transfer& transfer) {
  if (!transfer.easy) return;
  curl_multi_remove_handle(multi, transfer.easy);
  curl_easy_cleanup(transfer.easy);
  transfer.easy = nullptr;
  std::erase_if(running, [&](const std::shared_ptr<Transfer>& r) { return r.get() == &transfer; });
}

void SessionCore::finish(Transfer& t, CURLcode result) {
  t.done = true;
  if (result == CURLE_OK) {
    long code = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    t.status = static_cast<int>(code);
  } else {
    t.failed = true;
    if (t.overCap || result == CURLE_FILESIZE_EXCEEDED) t.error = overCapText(t.cap);
    else t.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(result);
    t.body.clear();
  }
  release(t);
}

void SessionCore::poll() {
  if (!multi || running.empty()) return;
  int stillRunning = 0;
  curl_multi_perform(multi, &stillRunning);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    if (t) finish(*t, msg->data.result);
  }
}

Request::Request(std::shared_ptr<SessionCore> core, std::shared_ptr<Transfer> transfer)
    : core_(std::move(core)), transfer_(std::move(transfer)) {}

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

int Request::status() const { return transfer_ && !transfer_->failed ? transfer_->status : 0; }

const std::string& Request::body() const {
  static const std::string empty;
  return transfer_ ? transfer_->body : empty;
}

void Request::cancel() {
  if (!transfer_ || transfer_->done) return;
  if (core_) core_->release(*transfer_);
  transfer_->done = true;
  transfer_->failed = true;
  transfer_->error = "cancelled";
  transfer_->body.clear();
}

Session::Session(Settings settings) : core_(std::make_shared<SessionCore>()) { setSettings(std::move(settings)); }

Session::~Session() = default;

Request Session::post(const std::string& url, const Form& form) {
  if (!core_->multi) return Request(core_, failedTransfer("the HTTP client could not be set up"));
  CURL* easy = curl_easy_init();
  if (!easy) return Request(core_, failedTransfer("the HTTP client could not start a transfer"));
  auto t = std::make_shared<Transfer>();
  t->easy = easy;
  t->cap = core_->settings.maxReplyBytes;
  std::string body;
  if (!encodeForm(easy, form, body)) {
    curl_easy_cleanup(easy);
    return Request(core_, failedTransfer("the form could not be encoded"));
  }
  CURLcode rc = configure(easy, *t, core_->settings, url, body);
  if (rc == CURLE_OK && curl_multi_add_handle(core_->multi, easy) != CURLM_OK) rc = CURLE_FAILED_INIT;
  if (rc != CURLE_OK) {
    curl_easy_cleanup(easy);
    return Request(core_, failedTransfer(curl_easy_strerror(rc)));
  }
  core_->running.push_back(t);
  core_->poll();
  return Request(core_, t);
}

void Session::poll() { core_->poll(); }

void Session::waitForActivity(std::chrono::milliseconds limit) {
  if (!core_->multi || core_->running.empty()) return;
  curl_multi_poll(core_->multi, nullptr, 0, static_cast<int>(limit.count()), nullptr);
}

int Session::runningCount() const { return static_cast<int>(core_->running.size()); }

const Settings& Session::settings() const { return core_->settings; }

void Session::setSettings(Settings settings) {
  if (!(settings.connectTimeoutSeconds > 0.0)) settings.connectTimeoutSeconds = Settings{}.connectTimeoutSeconds;
  if (!(settings.totalTimeoutSeconds > 0.0)) settings.totalTimeoutSeconds = Settings{}.totalTimeoutSeconds;
  if (!settings.extraCaFile.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(settings.extraCaFile, ec))
      log::error("http: CA file \"" + settings.extraCaFile + "\" does not exist; servers it vouches for will fail verification");
  }
  core_->settings = std::move(settings);
}

Session& appSession() {
  static Session session;
  return session;
}

}  // namespace pel::http
