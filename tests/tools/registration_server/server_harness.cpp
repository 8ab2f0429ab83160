/*
 * Starts the registration server as a child process and talks HTTP to it over raw loopback
 * sockets. A ServerProcess polls the child's log until the port appears; a test hands that port to
 * a Connection, or to askOnce for a single request. Received bytes that belong to no returned
 * answer stay in buffer_, so answers come out of read one at a time, in the order they arrived.
 * Failures do not throw here at the socket level: they leave fd_ at -1 or give an answer of status
 * 0.
 */
#include "server_harness.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

namespace registration::test {

std::string serverProgram() { return REGISTRATION_SERVER_PROGRAM; }

ServerProcess::ServerProcess(const std::vector<std::string>& args, const std::string& logFile,
                             const std::string& user, const std::string& program)
    : logFile_(logFile) {
  std::vector<std::string> all = {program.empty() ? serverProgram() : program};
  all.insert(all.end(), args.begin(), args.end());
  process_ = pel::test::ChildProcess(all, logFile, user);
  // The digits count only once "/brivo/" follows them, so a line caught half written cannot yield
  // a shortened port.
  const std::regex listening(R"(listening on http://[^ ]*:(\d+)/brivo/)");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // If the child ends or the deadline passes, port_ stays -1 and started() is false; the
  // constructor itself reports nothing.
  while (std::chrono::steady_clock::now() < deadline) {
    std::smatch m;
    const std::string text = log();
    if (std::regex_search(text, m, listening)) {
      port_ = std::stoi(m[1]);
      return;
    }
    if (process_.wait(std::chrono::milliseconds(0)) >= 0) return;  // ended: a bad start
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string ServerProcess::log() const { return pel::test::readText(logFile_); }

Connection::Connection(int port, std::chrono::milliseconds limit) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  // 1500 ms becomes 1 s and 500000 us. The limit holds for each socket call, so read() may take
  // longer in all when an answer arrives in pieces.
  timeval tv{static_cast<time_t>(limit.count() / 1000), static_cast<suseconds_t>((limit.count() % 1000) * 1000)};
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  const int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

Connection::~Connection() {
  if (fd_ >= 0) ::close(fd_);
}

Connection::Connection(Connection&& other) noexcept : fd_(other.fd_), buffer_(std::move(other.buffer_)) {
  // Otherwise the moved-from object's destructor would close the descriptor that the new one now
  // owns.
  other.fd_ = -1;
}

bool Connection::send(const std::string& bytes) {
  std::size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
    // closed peer into an error instead of a SIGPIPE that would end the test program.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return fd_ >= 0;
}

void Connection::finishSending() {
  if (fd_ >= 0) ::shutdown(fd_, SHUT_WR);
}

HttpAnswer Connection::read() {
  HttpAnswer answer;
  for (;;) {
    // The buffer is searched before receiving, because an earlier recv may already have brought
    // this answer.
    const std::size_t headEnd = buffer_.find("\r\n\r\n");
    if (headEnd != std::string::npos) {
      std::size_t length = 0;
      std::map<std::string, std::string> headers;
      std::size_t pos = buffer_.find("\r\n") + 2;
      while (pos < headEnd) {
        const std::size_t end = buffer_.find("\r\n", pos);
        const std::string line = buffer_.substr(pos, end - pos);
        const std::size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        headers[name] = line.substr(colon + 2);
        pos = end + 2;
      }
      if (headers.count("content-length")) length = std::stoul(headers["content-length"]);
      const int status = std::stoi(buffer_.substr(9, 3));
      if (status == 100) {
        buffer_.erase(0, headEnd + 4);
        continue;
      }
      // With headEnd at 60 and a length of 15 the answer needs 79 bytes; until then another chunk
      // is received and the head is parsed again.
      if (buffer_.size() >= headEnd + 4 + length) {
        answer.status = status;
        answer.headers = std::move(headers);
        answer.body = buffer_.substr(headEnd + 4, length);
        buffer_.erase(0, headEnd + 4 + length);
        return answer;
      }
    }
    char chunk[4096];
    const ssize_t n = fd_ >= 0 ? ::recv(fd_, chunk, sizeof chunk, 0) : -1;
    if (n <= 0) return answer;
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

bool Connection::closedByServer() {
  char c;
  // Zero means an orderly close; a time-out gives -1 and so false. A waiting byte also gives false
  // and is lost to read(), so read the expected answers first.
  return fd_ >= 0 && ::recv(fd_, &c, 1, 0) == 0;
}

std::string appInitRequest(const std::string& uuid, bool keepAlive, const std::string& extraHeaders) {
  std::string escaped;
  for (const unsigned char c : uuid) {
    if (std::isalnum(c) || c == '-') {
      escaped += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      escaped += hex;
    }
  }
  const std::string body = "uuid=" + escaped + "&osInfo=Linux%206.1&sendtime=1700000000&OS=20";
  return "POST /brivo/app_init.php?t=1700000000 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\n" +
         extraHeaders + (keepAlive ? "" : "Connection: close\r\n") +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

HttpAnswer askOnce(int port, const std::string& request, std::chrono::milliseconds limit) {
  Connection c(port, limit);
  if (!c.send(request)) return {};
  return c.read();
}

std::string member(const HttpAnswer& answer, const std::string& name) {
  const auto doc = nlohmann::json::parse(answer.body, nullptr, false);
  if (!doc.is_object() || !doc.contains(name)) return "";
  // Strings come without quotes and other values as JSON text, so the number 1 gives "1".
  return doc[name].is_string() ? doc[name].get<std::string>() : doc[name].dump();
}

}  // namespace registration::test
