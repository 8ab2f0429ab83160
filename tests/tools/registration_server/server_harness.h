// What the tests of the registration server as a program share: the program
// run as a child process on 127.0.0.1 (its port read from the line it prints
// once listening), and a small blocking HTTP client of raw sockets, so that a
// test can send exactly the bytes it means, hold connections open and read
// each answer.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace registration::test {

// The server program; `args` come after the program's path. The port it
// listens on is port() once started() (at most 30 s after the start). With
// a `user`, it runs as that account (the test must be root), from `program`
// (a copy that account can read, when the build's folders are not).
class ServerProcess {
 public:
  ServerProcess(const std::vector<std::string>& args, const std::string& logFile, const std::string& user = "",
                const std::string& program = "");
  bool started() const { return port_ > 0; }
  int port() const { return port_; }
  std::string log() const;
  pel::test::ChildProcess& process() { return process_; }

 private:
  pel::test::ChildProcess process_;
  std::string logFile_;
  int port_ = -1;
};

struct HttpAnswer {
  int status = 0;  // 0: no answer (closed, refused or timed out)
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;
};

// One connection to 127.0.0.1:port, blocking, every wait at most `limit`.
class Connection {
 public:
  Connection(int port, std::chrono::milliseconds limit = std::chrono::seconds(10));
  ~Connection();
  Connection(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  bool open() const { return fd_ >= 0; }
  bool send(const std::string& bytes);
  // Closes the sending side (the client will send nothing more).
  void finishSending();
  // Reads one answer (status 0 when the connection closed first).
  HttpAnswer read();
  // Whether the server closed the connection (waits at most the limit).
  bool closedByServer();

 private:
  int fd_ = -1;
  std::string buffer_;
};

// The app's request: POST /brivo/app_init.php with the form it sends.
std::string appInitRequest(const std::string& uuid, bool keepAlive = true, const std::string& extraHeaders = "");
// One request on a connection of its own.
HttpAnswer askOnce(int port, const std::string& request, std::chrono::milliseconds limit = std::chrono::seconds(10));
// A JSON member of an answer's body ("" when absent).
std::string member(const HttpAnswer& answer, const std::string& name);

// The server program's path.
std::string serverProgram();

}  // namespace registration::test
