// pelloria-registration-load: a load generator for the registration server.
// It replays the app's request (POST app_init.php?t=TIME with the form
// uuid, osInfo, sendtime, OS as the app sends it) from many kept-alive
// connections at once on libcurl's multi interface: a mix of first installs
// (no uuid) and returning devices (an id an earlier answer gave). It prints
// the requests per second, the answers by status and the p50/p99/p99.9
// latencies.
//
//   pelloria-registration-load --url http://127.0.0.1:PORT/brivo/
//       [--requests N] [--seconds S] [--concurrency C] [--returning PERCENT]
//       [--answers FILE] [--idle N]
//
// Loopback only: a URL whose host is not in 127.0.0.0/8, [::1] or localhost
// is refused. Bounded: it stops after N requests (default 20,000, at most
// 2,000,000) or S seconds (default 30, at most 600), whichever comes first.
// --answers writes "ID ACCOUNT" for every registration answered with an
// account, so that a check can find each in the database. --idle opens N
// connections first (up to 20,000) that send nothing and stay open while
// the load runs, as clients that connect and stall would.
#include <curl/curl.h>
#include <netdb.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::string url;
  long requests = 20000;
  long seconds = 30;
  long concurrency = 64;
  long returningPercent = 25;
  std::string answers;
  long idle = 0;
};

bool isLoopbackUrl(const std::string& url) {
  CURLU* u = curl_url();
  char* host = nullptr;
  char* scheme = nullptr;
  bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
  if (ok) {
    const std::string h = host;
    ok = (std::strcmp(scheme, "http") == 0 || std::strcmp(scheme, "https") == 0) &&
         (h == "localhost" || h == "[::1]" || h.starts_with("127."));
    if (h.starts_with("127.")) {
      int a, b, c, d;
      char extra;
      ok = ok && std::sscanf(h.c_str(), "%d.%d.%d.%d%c", &a, &b, &c, &d, &extra) == 4;
    }
  }
  curl_free(host);
  curl_free(scheme);
  curl_url_cleanup(u);
  return ok;
}

bool parse(int argc, char** argv, Options& o) {
  struct Numeric {
    const char* name;
    long* value;
    long low, high;
  };
  const Numeric numerics[] = {{"--requests", &o.requests, 1, 2000000},
                              {"--seconds", &o.seconds, 1, 600},
                              {"--concurrency", &o.concurrency, 1, 4096},
                              {"--returning", &o.returningPercent, 0, 100},
                              {"--idle", &o.idle, 0, 20000}};
  for (int i = 1; i + 1 < argc + 1; i += 2) {
    if (i + 1 >= argc) {
      std::fprintf(stderr, "%s needs a value\n", argv[i]);
      return false;
    }
    const std::string a = argv[i], v = argv[i + 1];
    bool known = false;
    for (const Numeric& n : numerics) {
      if (a != n.name) continue;
      known = true;
      char* end = nullptr;
      const long value = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end || value < n.low || value > n.high) {
        std::fprintf(stderr, "%s needs a number from %ld to %ld\n", n.name, n.low, n.high);
        return false;
      }
      *n.value = value;
    }
    if (a == "--url") o.url = v, known = true;
    if (a == "--answers") o.answers = v, known = true;
    if (!known) {
      std::fprintf(stderr, "unknown option \"%s\"\n", a.c_str());
      return false;
    }
  }
  if (o.url.empty() || !isLoopbackUrl(o.url)) {
    std::fprintf(stderr, "--url needs a loopback address such as http://127.0.0.1:8765/brivo/\n");
    return false;
  }
  return true;
}

struct Slot {
  CURL* easy = nullptr;
  std::string body;
  std::string response;
  bool returning = false;
  Clock::time_point started;
};

size_t receive(char* data, size_t size, size_t count, void* user) {
  static_cast<Slot*>(user)->response.append(data, size * count);
  return size * count;
}

std::string escape(CURL* easy, const std::string& text) {
  char* e = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
  std::string out = e ? e : "";
  curl_free(e);
  return out;
}

// Opens `count` connections to the URL's host and port that send nothing.
std::vector<int> openIdle(const std::string& url, long count) {
  std::vector<int> sockets;
  CURLU* u = curl_url();
  char* host = nullptr;
  char* port = nullptr;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
    std::string h = host;
    if (h.starts_with("[")) h = h.substr(1, h.size() - 2);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(h.c_str(), port, &hints, &found) == 0) {
      for (long i = 0; i < count; ++i) {
        const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 || ::connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
          if (fd >= 0) ::close(fd);
          break;
        }
        sockets.push_back(fd);
      }
      freeaddrinfo(found);
    }
  }
  curl_free(host);
  curl_free(port);
  curl_url_cleanup(u);
  return sockets;
}

double percentile(std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const std::size_t index = std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())));
  return sorted[index];
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) return 2;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURLM* multi = curl_multi_init();
  curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, o.concurrency);

  std::mt19937 random(12345);
  std::vector<std::string> known;  // ids from earlier answers
  std::vector<double> latencies;
  latencies.reserve(static_cast<std::size_t>(o.requests));
  std::map<long, long> statuses;
  long started = 0, registered = 0, transportFailures = 0;
  std::ofstream answers;
  if (!o.answers.empty()) answers.open(o.answers);

  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  const std::vector<int> idle = openIdle(o.url, o.idle);
  if (o.idle > 0) std::printf("idle connections held open: %zu\n", idle.size());

  std::vector<Slot> slots(static_cast<std::size_t>(o.concurrency));
  const auto begin = Clock::now();
  const auto stopAt = begin + std::chrono::seconds(o.seconds);
  auto launch = [&](Slot& s) {
    if (!s.easy) s.easy = curl_easy_init();
    const bool returning = !known.empty() && static_cast<long>(random() % 100) < o.returningPercent;
    const std::string uuid = returning ? known[random() % known.size()] : "";
    const std::string now = std::to_string(std::time(nullptr));
    s.body = "uuid=" + escape(s.easy, uuid) + "&osInfo=" + escape(s.easy, "Linux 6.1.0 x86_64") + "&sendtime=" + now +
             "&OS=20";
    s.response.clear();
    s.returning = returning;
    const std::string url = o.url + "app_init.php?t=" + now;
    curl_easy_setopt(s.easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(s.easy, CURLOPT_POSTFIELDS, s.body.c_str());
    curl_easy_setopt(s.easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(s.body.size()));
    curl_easy_setopt(s.easy, CURLOPT_WRITEFUNCTION, &receive);
    curl_easy_setopt(s.easy, CURLOPT_WRITEDATA, &s);
    curl_easy_setopt(s.easy, CURLOPT_PRIVATE, &s);
    curl_easy_setopt(s.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(s.easy, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(s.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    s.started = Clock::now();
    curl_multi_add_handle(multi, s.easy);
    ++started;
  };
  for (Slot& s : slots)
    if (started < o.requests) launch(s);

  int running = 1;
  while (running > 0) {
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      Slot* s = nullptr;
      curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&s));
      latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - s->started).count());
      long code = 0;
      if (m->data.result == CURLE_OK) curl_easy_getinfo(m->easy_handle, CURLINFO_RESPONSE_CODE, &code);
      else ++transportFailures;
      ++statuses[code];
      if (code == 200 && !s->returning) {
        const auto doc = nlohmann::json::parse(s->response, nullptr, false);
        if (doc.is_object() && doc.contains("uuid") && doc["uuid"].is_string()) {
          ++registered;
          known.push_back(doc["uuid"].get<std::string>());
          if (answers) answers << known.back() << ' ' << doc.value("accountID", 0) << '\n';
        }
      }
      curl_multi_remove_handle(multi, m->easy_handle);
      if (started < o.requests && Clock::now() < stopAt) {
        launch(*s);
        running = 1;
      }
    }
    if (running > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  for (Slot& s : slots) curl_easy_cleanup(s.easy);
  curl_multi_cleanup(multi);
  for (const int fd : idle) ::close(fd);

  std::sort(latencies.begin(), latencies.end());
  const long answered = static_cast<long>(latencies.size());
  std::printf("requests %ld in %.2f s: %.0f requests/s, %.0f new registrations/s (%ld)\n", answered, seconds,
              static_cast<double>(answered) / seconds, static_cast<double>(registered) / seconds, registered);
  std::printf("latency ms: p50 %.2f  p99 %.2f  p99.9 %.2f  max %.2f\n", percentile(latencies, 0.50),
              percentile(latencies, 0.99), percentile(latencies, 0.999), latencies.empty() ? 0.0 : latencies.back());
  std::printf("answers:");
  for (const auto& [code, count] : statuses) std::printf(" %ld=%ld", code, count);
  std::printf(" (0 = no answer: %ld)\n", transportFailures);
  curl_global_cleanup();
  return 0;
}
