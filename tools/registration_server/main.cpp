// pelloria-registration-server: the registration server. It answers
// POST /brivo/app_init.php (see registration_service.h), GET /health and
// GET /metrics, and keeps its devices in an SQLite file or, with
// --postgres, in a PostgreSQL database that several processes may share.
//
//   pelloria-registration-server [--host ADDRESS] [--port N] [--db FILE]
//       [--postgres CONNECTION] [--reuse-port] [--workers N]
//       [--new-per-minute N] [--allow-origin ORIGIN] [--trusted-proxy ADDRESS]
//       [--idle-timeout-ms N] [--request-timeout-ms N] [--max-connections N]
//
// Defaults: 127.0.0.1, port 8765, ./registration.db, 8 workers, 30 new
// registrations a minute per client address. Port 0 takes any free port;
// with --reuse-port further processes may listen on the same port and the
// kernel spreads the connections over them. A browser lets a page read the
// answers only when the server allows the page's origin: --allow-origin
// names the one origin (scheme, host and port) whose requests get
// Access-Control-Allow-Origin; a request from any other origin is refused
// (403). Behind a TLS-terminating proxy at --trusted-proxy, the client's
// address is the last one the proxy adds to X-Forwarded-For.
//
// Once listening it prints one line with the base address to give the app's
// "registrationServer", then one line per request:
//   TIME PEER METHOD PATH STATUS MILLISECONDSms NOTE
// (the note has account numbers, never device ids). SIGINT or SIGTERM stops
// it after the requests in flight are answered. Exit codes: 0 after a stop,
// 1 when the database or the address cannot be used, 2 for a bad command
// line.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "device_store.h"
#include "http_server.h"
#include "metrics.h"
#include "rate_limit.h"
#include "registration_service.h"

namespace {

using namespace registration;

struct Options {
  std::string host = "127.0.0.1";
  int port = 8765;
  StoreSetting store;
  std::string allowOrigin;  // "" allows no other origin
  std::string trustedProxy;
  bool reusePort = false;
  long workers = 8;
  long newPerMinute = 30;
  long idleTimeoutMs = 5000;
  long requestTimeoutMs = 10000;
  long maxConnections = 20000;
};

const char* kUsage =
    "usage: pelloria-registration-server [options]\n"
    "  --host ADDRESS           address to listen on (default 127.0.0.1, loopback only)\n"
    "  --port N                 port to listen on, 0 for any free one (default 8765)\n"
    "  --db FILE                SQLite file of the registered devices (default registration.db)\n"
    "  --postgres CONNECTION    keep the devices in PostgreSQL instead (a libpq connection string)\n"
    "  --reuse-port             let further server processes listen on the same port\n"
    "  --workers N              threads that answer requests, each with its own connection (default 8)\n"
    "  --new-per-minute N       new registrations a minute per client address, 0 for no limit (default 30)\n"
    "  --allow-origin ORIGIN    let pages served from ORIGIN (http://HOST:PORT) read the answers\n"
    "  --trusted-proxy ADDRESS  take the client's address from this proxy's X-Forwarded-For\n"
    "  --idle-timeout-ms N      close a connection idle this long (default 5000)\n"
    "  --request-timeout-ms N   answer 408 to a request not received whole in this time (default 10000)\n"
    "  --max-connections N      close connections beyond this many at once (default 20000)\n";

// scheme://host[:port] with nothing after it, as a browser sends in Origin.
bool isOrigin(const std::string& text) {
  const std::size_t hostStart = text.starts_with("http://") ? 7 : text.starts_with("https://") ? 8 : 0;
  return hostStart > 0 && text.size() > hostStart && text.find_first_of("/?#* ", hostStart) == std::string::npos;
}

bool number(const std::string& text, long low, long high, long& out) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < low || value > high) return false;
  out = value;
  return true;
}

// Parses the command line; false with a message on a bad one.
bool parse(const std::vector<std::string>& args, Options& o, bool& help, std::string& problem) {
  struct Numeric {
    const char* name;
    long* value;
    long low, high;
  };
  long port = o.port;
  const Numeric numerics[] = {{"--port", &port, 0, 65535},
                              {"--workers", &o.workers, 1, 256},
                              {"--new-per-minute", &o.newPerMinute, 0, 1000000},
                              {"--idle-timeout-ms", &o.idleTimeoutMs, 1, 3600000},
                              {"--request-timeout-ms", &o.requestTimeoutMs, 1, 3600000},
                              {"--max-connections", &o.maxConnections, 1, 1000000}};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      help = true;
      continue;
    }
    if (a == "--reuse-port") {
      o.reusePort = true;
      continue;
    }
    const Numeric* numeric = nullptr;
    for (const Numeric& n : numerics)
      if (a == n.name) numeric = &n;
    if (!numeric && a != "--host" && a != "--db" && a != "--postgres" && a != "--allow-origin" &&
        a != "--trusted-proxy") {
      problem = "unknown option \"" + a + "\"";
      return false;
    }
    if (i + 1 >= args.size()) {
      problem = a + " needs a value";
      return false;
    }
    const std::string& v = args[++i];
    if (numeric) {
      if (!number(v, numeric->low, numeric->high, *numeric->value)) {
        problem = a + " needs a number from " + std::to_string(numeric->low) + " to " + std::to_string(numeric->high);
        return false;
      }
    } else if (a == "--host") {
      o.host = v;
    } else if (a == "--db") {
      o.store.sqliteFile = v;
    } else if (a == "--postgres") {
      o.store.postgres = v;
    } else if (a == "--trusted-proxy") {
      o.trustedProxy = v;
    } else {
      if (!isOrigin(v)) {
        problem = "--allow-origin needs an origin such as http://127.0.0.1:8080";
        return false;
      }
      o.allowOrigin = v;
    }
  }
  o.port = static_cast<int>(port);
  return true;
}

std::string timeStamp() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm utc{};
  gmtime_r(&now.tv_sec, &utc);
  char text[40];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + n, sizeof text - n, ".%03ldZ", now.tv_nsec / 1000000);
  return text;
}

// The request's path, made safe for one log line.
std::string loggable(const std::string& text) {
  std::string out;
  for (const char c : text.substr(0, 100)) out += static_cast<unsigned char>(c) < 0x21 || c == 0x7F ? '?' : c;
  return out.empty() ? "-" : out;
}

// One whole line per write, so that lines of threads and processes never mix.
void writeLine(const std::string& line) {
  [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, line.data(), line.size());
}

HttpResponse jsonAnswer(int status, std::string body) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// The address the limit counts: the peer, or the client behind a trusted proxy.
std::string clientAddress(const HttpRequest& request, const std::string& trustedProxy) {
  if (trustedProxy.empty() || request.peer != trustedProxy) return request.peer;
  auto it = request.headers.find("x-forwarded-for");
  if (it == request.headers.end()) return request.peer;
  std::string last = it->second.substr(it->second.rfind(',') + 1);
  while (!last.empty() && last.front() == ' ') last.erase(0, 1);
  return last.empty() ? request.peer : last;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool help = false;
  std::string problem;
  if (!parse(std::vector<std::string>(argv + 1, argv + argc), options, help, problem)) {
    std::fprintf(stderr, "pelloria-registration-server: %s\n%s", problem.c_str(), kUsage);
    return 2;
  }
  if (help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  ::umask(077);  // the database and its journals are for this server alone
  // Idle connections cost a descriptor each: take all the process may have.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }

  // Each worker has its own connection to the database.
  std::vector<std::unique_ptr<DeviceStore>> stores;
  for (long i = 0; i < options.workers; ++i) {
    stores.push_back(openDeviceStore(options.store, problem));
    if (!stores.back()) {
      std::fprintf(stderr, "pelloria-registration-server: %s\n", problem.c_str());
      return 1;
    }
  }

  // SIGINT and SIGTERM are taken by a thread of their own, which stops the server.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);  // a file-size limit fails the write (a 503), not the server

  RegistrationLimit limit(static_cast<double>(options.newPerMinute));
  Metrics metrics;
  HttpServer* serverRef = nullptr;

  auto handle = [&](const HttpRequest& req, int worker) -> HttpResponse {
    DeviceStore& store = *stores[static_cast<std::size_t>(worker)];
    HttpResponse res;
    auto origin = req.headers.find("origin");
    if (!options.allowOrigin.empty() && origin != req.headers.end() && origin->second != options.allowOrigin) {
      res = jsonAnswer(403, R"({"retstatus":-1,"errorstatus":1})");
      res.note = "refused: another origin";
    } else if (req.path == "/brivo/app_init.php") {
      Form form;
      if (req.method != "POST") {
        res = jsonAnswer(405, R"({"retstatus":-1,"errorstatus":1})");
        res.headers.emplace_back("Allow", "POST");
      } else if (!decodeForm(req.body, form)) {
        res = jsonAnswer(400, R"({"retstatus":-1,"errorstatus":1})");
        res.note = "refused: malformed form";
      } else {
        const std::string client = clientAddress(req, options.trustedProxy);
        const Answer answer = answerAppInit(
            store, form, static_cast<std::int64_t>(std::time(nullptr)), randomDeviceId,
            [&] { return limit.allow(client, RegistrationLimit::Clock::now()); });
        res = jsonAnswer(answer.httpStatus, answer.body);
        res.note = answer.note;
      }
    } else if (req.path == "/health" && (req.method == "GET" || req.method == "HEAD")) {
      const bool up = store.ping();
      res = jsonAnswer(up ? 200 : 503, up ? R"({"status":"ok"})" : R"({"status":"database unavailable"})");
      if (!up) res.note = "failed: " + store.problem();
    } else if (req.path == "/metrics" && req.method == "GET") {
      res.contentType = "text/plain; version=0.0.4";
      res.body = metrics.text(serverRef ? serverRef->openConnections() : 0, serverRef ? serverRef->requestsInProgress() : 0);
    } else {
      res = jsonAnswer(404, R"({"retstatus":-1,"errorstatus":1})");
    }
    if (!options.allowOrigin.empty()) {
      res.headers.emplace_back("Vary", "Origin");
      if (origin != req.headers.end() && origin->second == options.allowOrigin)
        res.headers.emplace_back("Access-Control-Allow-Origin", options.allowOrigin);
    }
    return res;
  };
  auto observe = [&](const AnsweredRequest& a) {
    metrics.record(a.response->status, a.seconds);
    char millis[32];
    std::snprintf(millis, sizeof millis, "%.2fms", a.seconds * 1000.0);
    writeLine(timeStamp() + " " + *a.peer + " " + (a.request ? loggable(a.request->method) : "-") + " " +
              (a.request ? loggable(a.request->path) : "-") + " " + std::to_string(a.response->status) + " " +
              millis + " " + (a.response->note.empty() ? "-" : a.response->note) + "\n");
  };

  ServerLimits limits;
  limits.workers = static_cast<int>(options.workers);
  limits.idleTimeout = std::chrono::milliseconds(options.idleTimeoutMs);
  limits.requestTimeout = std::chrono::milliseconds(options.requestTimeoutMs);
  limits.maxConnections = static_cast<int>(options.maxConnections);
  HttpServer server(limits, handle, observe);
  serverRef = &server;
  const int port = server.listen(options.host, options.port, options.reusePort, problem);
  if (port <= 0) {
    std::fprintf(stderr, "pelloria-registration-server: %s\n", problem.c_str());
    return 1;
  }
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.requestStop();
  });
  const bool v6 = options.host.find(':') != std::string::npos;
  writeLine("pelloria-registration-server: listening on http://" + (v6 ? "[" + options.host + "]" : options.host) +
            ":" + std::to_string(port) + "/brivo/ (devices in " + describeStore(options.store) + ")\n");
  const bool ran = server.run();
  // Ends the stopper thread when the loop ended on its own.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  if (!ran) {
    std::fprintf(stderr, "pelloria-registration-server: the server could not run\n");
    return 1;
  }
  writeLine("pelloria-registration-server: stopped\n");
  return 0;
}
