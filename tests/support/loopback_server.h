// Servers on 127.0.0.1 for network tests, each on an ephemeral port.
//
// LoopbackServer is a real HTTP (or, with a certificate, HTTPS) server running
// in the test process on its own threads. It answers every request through the
// test's handler and records what it received (method, path, query, headers,
// raw body, the form's fields in order) for the test to inspect. It stops when
// destroyed.
//
// SilentServer accepts connections (the kernel completes them) and never
// reads or answers. closedPort() is a port that nothing listens on.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/test_certificate.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace pel::test {

struct ReceivedRequest {
  std::string method;
  std::string path;
  std::multimap<std::string, std::string> query;  // decoded query parameters
  std::string contentType;
  std::string body;  // as sent
  std::vector<std::pair<std::string, std::string>> form;  // decoded, in body order
};

// What the handler gives back.
struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  bool chunked = false;  // send without a length, in pieces
};

class LoopbackServer {
 public:
  using Handler = std::function<Reply(const ReceivedRequest&)>;
  // Plain HTTP.
  explicit LoopbackServer(Handler handler);
  // HTTPS with `certificate` (its key must be set).
  LoopbackServer(Handler handler, const TestCertificate& certificate);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool ok() const { return port_ > 0; }
  int port() const { return port_; }
  // "http://127.0.0.1:PORT" + path (https:// for an HTTPS server).
  std::string url(const std::string& path) const;
  // Everything received so far, in order.
  std::vector<ReceivedRequest> received() const;

 private:
  void start();
  Handler handler_;
  bool tls_ = false;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = -1;
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> received_;
};

class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  bool ok() const { return port_ > 0; }
  int port() const { return port_; }
  std::string url(const std::string& path) const;

 private:
  int socket_ = -1;
  int port_ = -1;
};

// A loopback port with no listener (bound once, then closed).
int closedPort();

// Splits an application/x-www-form-urlencoded body into decoded fields.
std::vector<std::pair<std::string, std::string>> decodeForm(const std::string& body);

}  // namespace pel::test
