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
#include "platform/http/http_log.h"
#include "platform/http/session_core.h"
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

struct FetchTransfer final : Transfer {
  int id = 0;  // the page's number for the fetch; 0 once released
};

struct FetchCore final : SessionCore {
  ~FetchCore() override;
  void poll() override;
  void release(Transfer& transfer) override;
  void checkSettings(const Settings& settings) const override;
};

namespace {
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

FetchCore::~FetchCore() {
  for (auto& r : running) {
    auto& t = static_cast<FetchTransfer&>(*r);
    pelloriaFetchRelease(t.id);
    t.id = 0;
  }
}

void FetchCore::release(Transfer& released) {
  auto& transfer = static_cast<FetchTransfer&>(released);
  if (!transfer.id) return;
  pelloriaFetchRelease(transfer.id);
  transfer.id = 0;
  std::erase_if(running, [&](const std::shared_ptr<Transfer>& r) { return r.get() == &transfer; });
}

void FetchCore::poll() {
  for (size_t i = 0; i < running.size();) {
    auto& t = static_cast<FetchTransfer&>(*running[i]);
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

void FetchCore::checkSettings(const Settings& settings) const {
  if (!settings.extraCaFile.empty())
    log::error(http_log::kCaFileNotUsed, settings.extraCaFile);
}

std::shared_ptr<SessionCore> makeSessionCore() { return std::make_shared<FetchCore>(); }

Request Session::post(const std::string& url, const Form& form) {
  if (!httpUrl(url)) return Request(core_, failedTransfer("only http and https addresses are fetched"));
  auto t = std::make_shared<FetchTransfer>();
  const std::string body = encodeForm(form);
  const double totalMs = std::clamp(core_->settings.totalTimeoutSeconds, 0.001, 86400.0) * 1000.0;
  t->id = pelloriaFetchStart(url.c_str(), body.c_str(), totalMs, static_cast<double>(core_->settings.maxReplyBytes));
  core_->running.push_back(t);
  return Request(core_, t);
}

// The browser moves transfers on only while the page's code is not running,
// so there is nothing to wait for here.
void Session::waitForActivity(std::chrono::milliseconds) { core_->poll(); }

}  // namespace pel::http
