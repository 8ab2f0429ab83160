// The registration server's HTTP/1.1 front: one event loop that owns every
// connection, and a fixed pool of worker threads that answer complete
// requests.
//
// The loop (epoll, non-blocking sockets) accepts, reads and parses requests
// (http_message.h) and writes answers, so an idle or slow connection costs a
// small buffer and never a thread: a connection waits at most idleTimeout
// for the first byte of its next request and at most requestTimeout for the
// rest of it (a client that sends a byte a second gets 408 and is closed);
// beyond maxConnections new connections are closed at once. A complete
// request goes to the workers' queue (503 at once when the queue is full);
// the handler runs on worker `worker` (0 ... workers - 1) and may block on
// its database. Requests of one connection are answered in order.
//
// listen() binds before run() (SO_REUSEPORT when asked, so that several
// processes share one port; port 0 takes a free one and returns it).
// requestStop() may be called from any thread: the loop stops accepting at
// once, closes connections that have no request in progress, finishes and
// sends the answers of the requests it holds (for at most stopGrace), and
// run() returns. onAnswered is called for every answer, the loop's own
// refusals included, on the thread that made it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "http_message.h"

namespace registration {

struct ServerLimits {
  HttpLimits http;
  std::chrono::milliseconds idleTimeout{5000};
  std::chrono::milliseconds requestTimeout{10000};
  std::chrono::milliseconds stopGrace{10000};
  int maxConnections = 20000;
  int workers = 8;
  int maxQueued = 4096;
};

struct AnsweredRequest {
  const HttpRequest* request = nullptr;  // null for a refusal before a request was read
  const std::string* peer = nullptr;
  const HttpResponse* response = nullptr;
  double seconds = 0;  // from the request's last byte to its answer
};

class HttpServer {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest& request, int worker)>;
  using Observer = std::function<void(const AnsweredRequest&)>;

  HttpServer(ServerLimits limits, Handler handler, Observer onAnswered);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // The bound port, or -1 with `problem` set.
  int listen(const std::string& host, int port, bool reusePort, std::string& problem);
  // Serves until requestStop(); false when the loop could not be set up.
  bool run();
  void requestStop();

  // Connections open now, and requests taken and not yet answered (any thread).
  int openConnections() const;
  int requestsInProgress() const;

 private:
  struct Loop;
  std::unique_ptr<Loop> loop_;
};

}  // namespace registration
