// The HTTP client on libcurl's multi interface: one multi handle per session,
// one easy handle per transfer, both driven only by non-blocking performs.
#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/http/http_client.h"
#include "platform/http/http_log.h"
#include "platform/http/session_core.h"
#include "platform/log/log.h"

namespace pel::http {

struct CurlTransfer final : Transfer {
  // Null once the handle has been freed, which is how release() knows there is nothing left to do.
  CURL* easy = nullptr;
  std::size_t cap = 0;
  // Set by receive(), so that finish() can tell a reply over the cap from any other write error.
  bool overCap = false;
  // libcurl keeps a pointer to this buffer, so the transfer must live as long as its easy handle;
  // its entry in `running` sees to that.
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct CurlCore final : SessionCore {
  CURLM* multi = nullptr;

  CurlCore();
  ~CurlCore() override;
  void poll() override;
  // Takes a transfer out of the multi handle and frees its easy handle.
  void release(Transfer& transfer) override;
  void checkSettings(const Settings& settings) const override;
  void finish(CurlTransfer& transfer, CURLcode result);
};

namespace {

void initCurlOnce() {
  static std::once_flag once;
  // libcurl's global set-up belongs to the process, not to a session, so later sessions skip it.
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) log::error(http_log::kNoLibrary, "libcurl");
  });
}

std::string overCapText(std::size_t cap) { return "reply larger than " + std::to_string(cap) + " bytes"; }

size_t receive(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<CurlTransfer*>(user);
  const size_t bytes = size * count;
  // Compares with the room left instead of adding sizes, which could overflow: with a cap of 100
  // and 90 bytes stored, 10 more fit and 11 are refused. The inner min keeps the subtraction from
  // wrapping below zero.
  if (bytes > t->cap - std::min(t->cap, t->body.size())) {
    t->overCap = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, bytes);
  return bytes;
}

// A time limit in whole milliseconds, at least 1 and at most a day.
long milliseconds(double seconds) {
  // The upper limit is applied before the cast, so a huge setting cannot overflow the long. The
  // lower one matters because libcurl does not read 0 as a very short limit: 0.0001 s would
  // truncate to 0 and becomes 1 ms.
  return std::clamp(static_cast<long>(std::min(seconds, 86400.0) * 1000.0), 1L, 86400L * 1000L);
}

// name=value&name=value, each part percent-encoded; false when curl could not.
bool encodeForm(CURL* easy, const Form& form, std::string& out) {
  auto escaped = [&](const std::string& text, std::string& into) {
    // The result is allocated by libcurl and must go back through curl_free(). A zero byte in the
    // text comes out as %00, so appending it as a C string loses nothing.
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

// Stores pointers to `t` in the handle, for receive() and for poll() to find the transfer again,
// so `t` must not move or die before the handle does. The body's size is set before COPYPOSTFIELDS
// because libcurl copies that many bytes at that call; `body` may go away afterwards.
CURLcode configure(CURL* easy, CurlTransfer& t, const Settings& s, const std::string& url, const std::string& body) {
  CURLcode rc = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    // After the first failure the remaining options are skipped, so rc keeps the first error.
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

CurlCore::CurlCore() {
  initCurlOnce();
  multi = curl_multi_init();
  if (!multi) log::error(http_log::kNoSession, "libcurl");
}

CurlCore::~CurlCore() {
  // Easy handles must leave the multi handle before it is cleaned up. release() is not used here
  // because it would erase from `running` during the loop.
  for (auto& r : running) {
    auto& t = static_cast<CurlTransfer&>(*r);
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  if (multi) curl_multi_cleanup(multi);
}

void CurlCore::release(Transfer& released) {
  auto& transfer = static_cast<CurlTransfer&>(released);
  if (!transfer.easy) return;
  curl_multi_remove_handle(multi, transfer.easy);
  curl_easy_cleanup(transfer.easy);
  transfer.easy = nullptr;
  // Comes last, since dropping this reference may destroy the transfer.
  std::erase_if(running, [&](const std::shared_ptr<Transfer>& r) { return r.get() == &transfer; });
}

// Records the outcome before release(), which frees the easy handle that the status code is read
// from; `t` must not be touched after that.
void CurlCore::finish(CurlTransfer& t, CURLcode result) {
  t.done = true;
  // Any HTTP status counts as a reply: a 404 arrives here as CURLE_OK.
  if (result == CURLE_OK) {
    long code = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    t.status = static_cast<int>(code);
  } else {
    t.failed = true;
    // libcurl reports a stop by receive() only as a write error, and a declared length over the
    // cap as FILESIZE_EXCEEDED; both get the same text.
    if (t.overCap || result == CURLE_FILESIZE_EXCEEDED) t.error = overCapText(t.cap);
    else t.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(result);
    // Drops a partly received body, so a failed transfer has none.
    t.body.clear();
  }
  release(t);
}

void CurlCore::poll() {
  if (!multi || running.empty()) return;
  int stillRunning = 0;
  curl_multi_perform(multi, &stillRunning);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CurlTransfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    // The result is passed by value because `msg` is no longer valid once finish() has removed the
    // handle.
    if (t) finish(*t, msg->data.result);
  }
}

void CurlCore::checkSettings(const Settings& settings) const {
  if (settings.extraCaFile.empty()) return;
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing.
  if (!std::filesystem::is_regular_file(settings.extraCaFile, ec))
    log::error(http_log::kCaFileMissing, settings.extraCaFile);
}

std::shared_ptr<SessionCore> makeSessionCore() { return std::make_shared<CurlCore>(); }

Request Session::post(const std::string& url, const Form& form) {
  auto& core = static_cast<CurlCore&>(*core_);
  if (!core.multi) return Request(core_, failedTransfer("the HTTP client could not be set up"));
  CURL* easy = curl_easy_init();
  if (!easy) return Request(core_, failedTransfer("the HTTP client could not start a transfer"));
  auto t = std::make_shared<CurlTransfer>();
  t->easy = easy;
  t->cap = core.settings.maxReplyBytes;
  std::string body;
  if (!encodeForm(easy, form, body)) {
    // Until the transfer is in `running`, post() itself must free the handle on each early return.
    curl_easy_cleanup(easy);
    return Request(core_, failedTransfer("the form could not be encoded"));
  }
  CURLcode rc = configure(easy, *t, core.settings, url, body);
  // A multi-handle error has a different type, so it is folded into a CURLcode for the shared
  // failure path below.
  if (rc == CURLE_OK && curl_multi_add_handle(core.multi, easy) != CURLM_OK) rc = CURLE_FAILED_INIT;
  if (rc != CURLE_OK) {
    curl_easy_cleanup(easy);
    return Request(core_, failedTransfer(curl_easy_strerror(rc)));
  }
  core.running.push_back(t);
  // Starts the transfer at once instead of at the next poll; it may even finish here, and `t`
  // keeps it alive for the Request.
  core.poll();
  return Request(core_, t);
}

void Session::waitForActivity(std::chrono::milliseconds limit) {
  auto& core = static_cast<CurlCore&>(*core_);
  if (!core.multi || core.running.empty()) return;
  // Only waits, and returns early on activity; the next poll() does the actual transfer work.
  curl_multi_poll(core.multi, nullptr, 0, static_cast<int>(limit.count()), nullptr);
}

}  // namespace pel::http
