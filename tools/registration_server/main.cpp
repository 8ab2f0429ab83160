// pelloria-registration-server: a registration server to run beside the app
// on one machine. It answers POST /brivo/app_init.php (see
// registration_service.h) and keeps its devices in an SQLite file.
//
//   pelloria-registration-server [--host ADDRESS] [--port N] [--db FILE]
//                                [--allow-origin ORIGIN]
//
// Defaults: 127.0.0.1, port 8765, ./registration.db. Port 0 takes any free
// port. A browser lets a page read the answers only when the server allows
// the page's origin: --allow-origin names the one origin (scheme, host and
// port, as the app's browser build is served) whose requests get
// Access-Control-Allow-Origin; other origins get no such header. Once listening it prints one line with the base address to give the
// app's "registrationServer"; Ctrl-C or SIGTERM stops it. Exit codes: 0 after
// a stop, 1 when the database or the address cannot be used, 2 for a bad
// command line.
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device_store.h"
#include "registration_service.h"

namespace {

struct Options {
  std::string host = "127.0.0.1";
  int port = 8765;
  std::string db = "registration.db";
  std::string allowOrigin;  // "" allows no other origin
};

const char* kUsage =
    "usage: pelloria-registration-server [--host ADDRESS] [--port N] [--db FILE]\n"
    "  --host ADDRESS  address to listen on (default 127.0.0.1, loopback only)\n"
    "  --port N        port to listen on, 0 for any free one (default 8765)\n"
    "  --db FILE       SQLite file of the registered devices (default registration.db)\n"
    "  --allow-origin ORIGIN  let pages served from ORIGIN (http://HOST:PORT) read the answers\n";

// scheme://host[:port] with nothing after it, as a browser sends in Origin.
bool isOrigin(const std::string& text) {
  const std::size_t hostStart = text.starts_with("http://") ? 7 : text.starts_with("https://") ? 8 : 0;
  return hostStart > 0 && text.size() > hostStart && text.find_first_of("/?#* ", hostStart) == std::string::npos;
}

// Parses the command line; false with a message on a bad one.
bool parse(const std::vector<std::string>& args, Options& o, bool& help, std::string& problem) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      help = true;
      continue;
    }
    if (a != "--host" && a != "--port" && a != "--db" && a != "--allow-origin") {
      problem = "unknown option \"" + a + "\"";
      return false;
    }
    if (i + 1 >= args.size()) {
      problem = a + " needs a value";
      return false;
    }
    const std::string& v = args[++i];
    if (a == "--host") o.host = v;
    else if (a == "--db") o.db = v;
    else if (a == "--allow-origin") {
      if (!isOrigin(v)) {
        problem = "--allow-origin needs an origin such as http://127.0.0.1:8080";
        return false;
      }
      o.allowOrigin = v;
    }
    else {
      char* end = nullptr;
      const long port = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || port < 0 || port > 65535) {
        problem = "--port needs a number from 0 to 65535";
        return false;
      }
      o.port = static_cast<int>(port);
    }
  }
  return true;
}

std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  char text[32];
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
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

  registration::DeviceStore store;
  if (!store.open(options.db)) {
    std::fprintf(stderr, "pelloria-registration-server: %s\n", store.problem().c_str());
    return 1;
  }

  // SIGINT and SIGTERM are taken by a thread of their own, which stops the server.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  httplib::Server server;
  server.set_payload_max_length(16 * 1024);
  std::mutex storeMutex;
  server.Post("/brivo/app_init.php", [&](const httplib::Request& req, httplib::Response& res) {
    registration::Form form;
    for (const auto& [name, value] : req.params) form.emplace(name, value);
    registration::Answer answer;
    {
      std::lock_guard lock(storeMutex);
      answer = registration::answerAppInit(store, form, static_cast<std::int64_t>(std::time(nullptr)),
                                           registration::randomDeviceId);
    }
    res.status = answer.httpStatus;
    res.set_content(answer.body, "application/json");
    if (!options.allowOrigin.empty()) {
      res.set_header("Vary", "Origin");
      if (req.get_header_value("Origin") == options.allowOrigin)
        res.set_header("Access-Control-Allow-Origin", options.allowOrigin);
    }
    std::printf("%s app_init: %s\n", timeStamp().c_str(), answer.note.c_str());
    std::fflush(stdout);
  });

  const int port = options.port == 0 ? server.bind_to_any_port(options.host)
                                     : (server.bind_to_port(options.host, options.port) ? options.port : -1);
  if (port <= 0) {
    std::fprintf(stderr, "pelloria-registration-server: cannot listen on %s port %d\n", options.host.c_str(),
                 options.port);
    return 1;
  }
  std::atomic<bool> signalled{false};
  std::atomic<bool> listenEnded{false};
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    signalled = true;
    // A signal that comes before listening begins waits for it.
    while (!server.is_running() && !listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    server.stop();
  });
  std::printf("pelloria-registration-server: listening on http://%s:%d/brivo/ (devices in %s)\n",
              options.host.c_str(), port, options.db.c_str());
  std::fflush(stdout);
  const bool listened = server.listen_after_bind();
  listenEnded = true;
  if (!signalled) kill(getpid(), SIGTERM);  // ends the stopper thread
  stopper.join();
  if (!listened && !signalled) {
    std::fprintf(stderr, "pelloria-registration-server: the server stopped unexpectedly\n");
    return 1;
  }
  std::printf("pelloria-registration-server: stopped\n");
  return 0;
}
