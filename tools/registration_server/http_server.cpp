#include "http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace registration {
namespace {

using Clock = std::chrono::steady_clock;

enum class Phase { Reading, Working, Writing };

struct Connection {
  int fd = -1;
  std::uint64_t serial = 0;
  std::string peer;
  std::string in;
  std::string out;
  std::size_t sent = 0;
  Phase phase = Phase::Reading;
  bool closeAfter = false;
  bool continueSent = false;
  bool peerClosed = false;  // the client sent all it will (it may still read)
  bool hungUp = false;  // the connection is gone both ways
  Clock::time_point deadline;  // of the current wait
};

struct Job {
  int fd;
  std::uint64_t serial;
  HttpRequest request;
};

struct Done {
  int fd;
  std::uint64_t serial;
  std::string bytes;
  bool close;
};

std::string peerText(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    const auto& a6 = reinterpret_cast<const sockaddr_in6&>(address);
    if (IN6_IS_ADDR_V4MAPPED(&a6.sin6_addr)) inet_ntop(AF_INET, &a6.sin6_addr.s6_addr[12], text, sizeof text);
    else inet_ntop(AF_INET6, &a6.sin6_addr, text, sizeof text);
  }
  return text;
}

HttpResponse plainRefusal(int status) {
  HttpResponse r;
  r.status = status;
  r.contentType = "text/plain";
  r.body = std::string(reasonPhrase(status)) + "\n";
  return r;
}

}  // namespace

struct HttpServer::Loop {
  ServerLimits limits;
  Handler handler;
  Observer observer;
  int listenFd = -1;
  int epollFd = -1;
  int wakeFd = -1;
  std::atomic<bool> stopping{false};
  std::atomic<int> open{0};
  std::atomic<int> inProgress{0};
  std::unordered_map<int, Connection> connections;
  std::uint64_t nextSerial = 1;

  std::mutex jobsMutex;
  std::condition_variable jobsReady;
  std::deque<Job> jobs;
  bool workersEnd = false;
  std::mutex doneMutex;
  std::vector<Done> done;
  std::vector<std::thread> workers;

  ~Loop() {
    for (auto& [fd, c] : connections) ::close(fd);
    if (listenFd >= 0) ::close(listenFd);
    if (epollFd >= 0) ::close(epollFd);
    if (wakeFd >= 0) ::close(wakeFd);
  }

  void wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
  }

  void watch(int fd, std::uint32_t events, int op) {
    epoll_event e{};
    e.events = events;
    e.data.fd = fd;
    epoll_ctl(epollFd, op, fd, &e);
  }

  void closeConnection(int fd) {
    epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    connections.erase(fd);
    open.store(static_cast<int>(connections.size()));
  }

  void work(int index) {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(jobsMutex);
        jobsReady.wait(lock, [&] { return workersEnd || !jobs.empty(); });
        if (jobs.empty()) return;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      const auto start = Clock::now();
      const HttpResponse response = handler(job.request, index);
      const bool close = !job.request.keepAlive || stopping.load();
      std::string bytes = formatResponse(response, close);
      if (observer) {
        AnsweredRequest a{&job.request, &job.request.peer, &response,
                          std::chrono::duration<double>(Clock::now() - start).count()};
        observer(a);
      }
      {
        std::lock_guard lock(doneMutex);
        done.push_back({job.fd, job.serial, std::move(bytes), close});
      }
      inProgress.fetch_sub(1);
      wake();
    }
  }

  // Answers from the loop itself, then closes.
  void refuse(Connection& c, int status, const HttpRequest* request) {
    const HttpResponse response = plainRefusal(status);
    if (observer) observer(AnsweredRequest{request, &c.peer, &response, 0});
    startWriting(c, formatResponse(response, true), true);
  }

  void startWriting(Connection& c, std::string bytes, bool close) {
    if (c.hungUp) {
      closeConnection(c.fd);  // nobody to read it
      return;
    }
    c.out = std::move(bytes);
    c.sent = 0;
    c.closeAfter = close;
    c.phase = Phase::Writing;
    c.deadline = Clock::now() + limits.requestTimeout;
    flush(c);
  }

  // Writes what the socket takes; true while the connection stays.
  void flush(Connection& c) {
    const int fd = c.fd;
    while (c.sent < c.out.size()) {
      const ssize_t n = ::send(fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
      if (n > 0) {
        c.sent += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        watch(fd, EPOLLOUT, EPOLL_CTL_MOD);
        return;
      }
      if (n < 0 && errno == EINTR) continue;
      closeConnection(fd);
      return;
    }
    if (c.closeAfter || c.peerClosed) {
      closeConnection(fd);
      return;
    }
    c.out.clear();
    c.sent = 0;
    c.phase = Phase::Reading;
    c.continueSent = false;
    c.deadline = Clock::now() + (c.in.empty() ? limits.idleTimeout : limits.requestTimeout);
    watch(fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_MOD);
    if (!c.in.empty()) parse(c);  // a request sent before this answer
  }

  void parse(Connection& c) {
    HttpRequest request;
    const ParseResult r = parseRequest(c.in, limits.http, request);
    if (r.state == ParseState::Refused) {
      c.in.clear();
      refuse(c, r.refusal, nullptr);
      return;
    }
    if (r.state == ParseState::Incomplete) {
      if (r.headersDone && request.expectsContinue && !c.continueSent) {
        static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        [[maybe_unused]] const ssize_t n = ::send(c.fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL);
        c.continueSent = true;
      }
      return;
    }
    c.in.erase(0, r.consumed);
    request.peer = c.peer;
    {
      std::lock_guard lock(jobsMutex);
      if (static_cast<int>(jobs.size()) < limits.maxQueued) {
        jobs.push_back({c.fd, c.serial, std::move(request)});
        c.phase = Phase::Working;
        inProgress.fetch_add(1);
        watch(c.fd, 0, EPOLL_CTL_MOD);
      }
    }
    if (c.phase == Phase::Working) jobsReady.notify_one();
    else refuse(c, 503, &request);
  }

  void readFrom(Connection& c) {
    // Never more than one whole request of the largest size ahead.
    const std::size_t cap = limits.http.maxHeadBytes + limits.http.maxBodyBytes + 8;
    char chunk[16 * 1024];
    const bool wasEmpty = c.in.empty();
    while (c.in.size() <= cap) {
      const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
      if (n > 0) {
        c.in.append(chunk, static_cast<std::size_t>(n));
        continue;
      }
      if (n == 0) {
        c.peerClosed = true;
        break;
      }
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      closeConnection(c.fd);
      return;
    }
    if (wasEmpty && !c.in.empty()) c.deadline = Clock::now() + limits.requestTimeout;
    if (c.phase != Phase::Reading) return;
    const int fd = c.fd;
    if (!c.in.empty()) parse(c);
    auto it = connections.find(fd);
    if (it != connections.end() && it->second.peerClosed && it->second.phase == Phase::Reading) closeConnection(fd);
  }

  void accept() {
    for (;;) {
      sockaddr_storage address{};
      socklen_t length = sizeof address;
      const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;
      if (stopping.load() || static_cast<int>(connections.size()) >= limits.maxConnections) {
        ::close(fd);
        continue;
      }
      const int one = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      Connection& c = connections[fd];
      c.fd = fd;
      c.serial = nextSerial++;
      c.peer = peerText(address);
      c.deadline = Clock::now() + limits.idleTimeout;
      watch(fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_ADD);
      open.store(static_cast<int>(connections.size()));
    }
  }

  void takeDone() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(wakeFd, &count, sizeof count);
    std::vector<Done> finished;
    {
      std::lock_guard lock(doneMutex);
      finished.swap(done);
    }
    for (Done& d : finished) {
      auto it = connections.find(d.fd);
      if (it == connections.end() || it->second.serial != d.serial) continue;
      startWriting(it->second, std::move(d.bytes), d.close);
    }
  }

  // Time-outs; true while the loop has requests to finish.
  bool sweep(Clock::time_point now) {
    std::vector<int> idle, late;
    bool busy = false;
    for (auto& [fd, c] : connections) {
      if (c.phase == Phase::Working) {
        busy = true;
        continue;
      }
      if (c.phase == Phase::Writing) busy = true;
      const bool stoppingIdle = stopping.load() && c.phase == Phase::Reading && c.in.empty();
      if (stoppingIdle || (now >= c.deadline && (c.phase == Phase::Writing || c.in.empty()))) idle.push_back(fd);
      else if (now >= c.deadline) late.push_back(fd);
      else if (c.phase == Phase::Reading) busy = busy || stopping.load();
    }
    for (int fd : idle) closeConnection(fd);
    for (int fd : late) {
      Connection& c = connections[fd];
      c.in.clear();
      refuse(c, 408, nullptr);
    }
    return busy || !late.empty();
  }

  bool run() {
    epollFd = epoll_create1(EPOLL_CLOEXEC);
    wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epollFd < 0 || wakeFd < 0 || listenFd < 0) return false;
    watch(listenFd, EPOLLIN, EPOLL_CTL_ADD);
    watch(wakeFd, EPOLLIN, EPOLL_CTL_ADD);
    for (int i = 0; i < limits.workers; ++i) workers.emplace_back([this, i] { work(i); });

    std::vector<epoll_event> events(512);
    auto nextSweep = Clock::now();
    Clock::time_point stopBy{};
    bool listening = true;
    for (;;) {
      const int n = epoll_wait(epollFd, events.data(), static_cast<int>(events.size()), 50);
      for (int i = 0; i < n; ++i) {
        const int fd = events[i].data.fd;
        if (fd == listenFd) {
          if (listening) accept();
          continue;
        }
        if (fd == wakeFd) {
          takeDone();
          continue;
        }
        auto it = connections.find(fd);
        if (it == connections.end()) continue;
        Connection& c = it->second;
        if (events[i].events & (EPOLLERR | EPOLLHUP)) {
          if (c.phase == Phase::Working) {
            // Its answer is still to come: stop watching (a hang-up keeps
            // firing) and close once the worker is done.
            c.hungUp = true;
            epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr);
          } else {
            closeConnection(fd);
          }
          continue;
        }
        if (c.phase == Phase::Writing && (events[i].events & EPOLLOUT)) flush(c);
        else if (events[i].events & (EPOLLIN | EPOLLRDHUP)) readFrom(c);
      }
      const auto now = Clock::now();
      if (stopping.load() && listening) {
        listening = false;
        epoll_ctl(epollFd, EPOLL_CTL_DEL, listenFd, nullptr);
        ::close(listenFd);
        listenFd = -1;
        stopBy = now + limits.stopGrace;
        nextSweep = now;
      }
      if (now >= nextSweep) {
        const bool busy = sweep(now);
        nextSweep = now + std::chrono::milliseconds(stopping.load() ? 10 : 100);
        if (stopping.load() && (!busy || now >= stopBy)) break;
      }
    }
    {
      std::lock_guard lock(jobsMutex);
      workersEnd = true;
      jobs.clear();
    }
    jobsReady.notify_all();
    for (std::thread& t : workers) t.join();
    workers.clear();
    takeDone();
    return true;
  }
};

HttpServer::HttpServer(ServerLimits limits, Handler handler, Observer onAnswered) : loop_(std::make_unique<Loop>()) {
  loop_->limits = limits;
  loop_->handler = std::move(handler);
  loop_->observer = std::move(onAnswered);
}

HttpServer::~HttpServer() = default;

int HttpServer::listen(const std::string& host, int port, bool reusePort, std::string& problem) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
    problem = "\"" + host + "\" is not a numeric address";
    return -1;
  }
  const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int one = 1;
  bool ok = fd >= 0 && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) == 0;
  if (ok && reusePort) ok = setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) == 0;
  ok = ok && ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, 4096) == 0;
  freeaddrinfo(found);
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  if (!ok || getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
    problem = "cannot listen on " + host + " port " + std::to_string(port) + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return -1;
  }
  loop_->listenFd = fd;
  return bound.ss_family == AF_INET ? ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port)
                                    : ntohs(reinterpret_cast<sockaddr_in6&>(bound).sin6_port);
}

bool HttpServer::run() { return loop_->run(); }

void HttpServer::requestStop() {
  loop_->stopping.store(true);
  if (loop_->wakeFd >= 0) loop_->wake();
}

int HttpServer::openConnections() const { return loop_->open.load(); }

int HttpServer::requestsInProgress() const { return loop_->inProgress.load(); }

}  // namespace registration
