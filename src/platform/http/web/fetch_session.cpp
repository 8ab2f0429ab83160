// The HTTP client on the browser's fetch(): each transfer is one fetch with
// an AbortController, kept by the page in a table under a number; finished()
// and poll() read its state without waiting, since the browser moves the
// transfer on between frames by itself.
//
// What the browser decides differs from the desktop client: TLS is verified
// against the browser's own trust store (an extra CA file cannot be added,
// which is an error line when one is set), there is no separate connect
// time-out (the total time-out covers it), and the page's origin must be
// allowed by the server (CORS) for the reply to be readable; a refused
// one is a transport failure like a refused connection.
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/http/http_client.h"
#include "platform/log/log.h"

namespace {
// clang-format off
EM_JS(int, pelloriaFetchStart, (const char* url, const char* body, double totalMs, double cap), {
  const table = Module.pelloriaFetches || (Module.pelloriaFetches = {next: 1, entries: new Map()});
  const id = table.next++;
  const controller = new AbortController();
  const entry = {state: 0, status: 0, bytes: null, error: "", controller: controller, timer: 0};
  table.entries.set(id, entry);
  const fail = (text) => {
    if (entry.state !== 0) return;
    entry.state = 2;
    entry.error = text;
    clearTimeout(entry.timer);
  };
  entry.timer = setTimeout(() => { fail("timed out"); controller.abort(); }, totalMs);
  fetch(UTF8ToString(url), {
    method: "POST",
    headers: {"Content-Type": "application/x-www-form-urlencoded"},
    body: UTF8ToString(body),
    signal: controller.signal,
    credentials: "omit",
    cache: "no-store",
  }).then(async (response) => {
    const declared = Number(response.headers.get("Content-Length") || "0");
    if (declared > cap) {
      fail("reply larger than " + cap + " bytes");
      controller.abort();
      return;
    }
    const bytes = new Uint8Array(await response.arrayBuffer());
    if (entry.state !== 0) return;
    if (bytes.length > cap) {
      fail("reply larger than " + cap + " bytes");
      return;
    }
    entry.state = 1;
    entry.status = response.status;
    entry.bytes = bytes;
    clearTimeout(entry.timer);
  }).catch((e) => fail(e && e.message ? e.message : String(e)));
  return id;
});

EM_JS(int, pelloriaFetchState, (int id), {
  const entry = Module.pelloriaFetches.entries.get(id);
  return entry ? entry.state : 2;
});

EM_JS(int, pelloriaFetchStatus, (int id), {
  return Module.pelloriaFetches.entries.get(id).status;
});

EM_JS(int, pelloriaFetchBodySize, (int id), {
  return Module.pelloriaFetches.entries.get(id).bytes.length;
});

EM_JS(void, pelloriaFetchCopyBody, (int id, std::uint8_t* into), {
  HEAPU8.set(Module.pelloriaFetches.entries.get(id).bytes, into);
});

EM_JS(int, pelloriaFetchErrorSize, (int id), {
  return lengthBytesUTF8(Module.pelloriaFetches.entries.get(id).error) + 1;
});

EM_JS(void, pelloriaFetchCopyError, (int id, char* into, int size), {
  stringToUTF8(Module.pelloriaFetches.entries.get(id).error, into, size);
});

EM_JS(void, pelloriaFetchRelease, (int id), {
  const entry = Module.pelloriaFetches.entries.get(id);
  if (!entry) return;
  clearTimeout(entry.timer);
  if (entry.state === 0) entry.controller.abort();
  Module.pelloriaFetches.entries.delete(id);
});
// clang-format on
}  // namespace

namespace pel::http {

struct Transfer {
  int id = 0;  // the page's number for the fetch; 0 once released
  bool done = false;
  bool failed = false;
  std::string error;
  int status = 0;
  std::string body;
};

struct SessionCore {
  Settings settings;
  std::vector<std::shared_ptr<Transfer>> running;

  ~SessionCore();
  void poll();
  void release(Transfer& transfer);
};

namespace {
std::shared_ptr<Transfer> failedTransfer(std::string error) {
  auto t = std::make_shared<Transfer>();
  t->done = true;
  t->failed = true;
  t->error = std::move(error);
  return t;
}

// name=value&name=value, every byte but the unreserved ones percent-encoded.
std::string encodeForm(const Form& form) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto escape = [](const std::string& text, std::string& out) {
    for (unsigned char c : text) {
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                         c == '.' || c == '_' || c == '~';
      if (plain) {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0x0f];
      }
    }
  };
  std::string out;
  for (size_t i = 0; i < form.size(); ++i) {
    if (i > 0) out += '&';
    escape(form[i].name, out);
    out += '=';
    escape(form[i].value, out);
  }
  return out;
}

bool httpUrl(const std::string& url) {
  auto startsWith = [&](const char* prefix) {
    const std::string p(prefix);
    if (url.size() < p.size()) return false;
    return std::equal(p.begin(), p.end(), url.begin(), [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
  };
  return startsWith("http://") || startsWith("https://");
}
}  // namespace

SessionCore::~SessionCore() {
  for (auto& t : running) {
    pelloriaFetchRelease(t->id);
    t->id = 0;
  }
}

void SessionCore::release(Transfer& transfer) {
  if (!transfer.id) return;
  pelloriaFetchRelease(transfer.id);
  transfer.id = 0;
  std::erase_if(running, [&](const std::shared_ptr<Transfer>& r) { return r.get() == &transfer; });
}

void SessionCore::poll() {
  for (size_t i = 0; i < running.size();) {
    Transfer& t = *running[i];
    const int state = pelloriaFetchState(t.id);
    if (state == 0) {
      ++i;
      continue;
    }
    t.done = true;
    if (state == 1) {
      t.status = pelloriaFetchStatus(t.id);
      t.body.resize(static_cast<size_t>(pelloriaFetchBodySize(t.id)));
      if (!t.body.empty()) pelloriaFetchCopyBody(t.id, reinterpret_cast<std::uint8_t*>(t.body.data()));
    } else {
      t.failed = true;
      std::string error(static_cast<size_t>(pelloriaFetchErrorSize(t.id)), '\0');
      pelloriaFetchCopyError(t.id, error.data(), static_cast<int>(error.size()));
      error.resize(error.find('\0'));
      t.error = error.empty() ? "the request failed" : error;
    }
    release(t);  // takes it out of `running`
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
  if (!httpUrl(url)) return Request(core_, failedTransfer("only http and https addresses are fetched"));
  auto t = std::make_shared<Transfer>();
  const std::string body = encodeForm(form);
  const double totalMs = std::clamp(core_->settings.totalTimeoutSeconds, 0.001, 86400.0) * 1000.0;
  t->id = pelloriaFetchStart(url.c_str(), body.c_str(), totalMs, static_cast<double>(core_->settings.maxReplyBytes));
  core_->running.push_back(t);
  return Request(core_, t);
}

void Session::poll() { core_->poll(); }

// The browser moves transfers on only while the page's code is not running,
// so there is nothing to wait for here.
void Session::waitForActivity(std::chrono::milliseconds) { core_->poll(); }

int Session::runningCount() const { return static_cast<int>(core_->running.size()); }

const Settings& Session::settings() const { return core_->settings; }

void Session::setSettings(Settings settings) {
  if (!(settings.connectTimeoutSeconds > 0.0)) settings.connectTimeoutSeconds = Settings{}.connectTimeoutSeconds;
  if (!(settings.totalTimeoutSeconds > 0.0)) settings.totalTimeoutSeconds = Settings{}.totalTimeoutSeconds;
  if (!settings.extraCaFile.empty())
    log::error("http: the browser verifies servers against its own CA store; the CA file \"" + settings.extraCaFile +
               "\" is not used");
  core_->settings = std::move(settings);
}

Session& appSession() {
  static Session session;
  return session;
}

}  // namespace pel::http
