#include "support/loopback_server.h"

#include <httplib.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pel::test {
namespace {

// Binds a TCP socket to 127.0.0.1 on an ephemeral port; returns it and its port.
std::pair<int, int> bindLoopback() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return {-1, -1};
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  // Port 0 lets the kernel choose; getsockname writes the chosen port back into addr in network
  // byte order, hence ntohs below.
  if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(s);
    return {-1, -1};
  }
  return {s, ntohs(addr.sin_port)};
}

}  // namespace

// Splits before decoding, so an encoded %26 or %3D stays inside its field: "a=1&b=x%26y" gives (a,
// 1) and (b, x&y). A part without '=' becomes a name with an empty value, and a trailing '&' adds
// a pair of empty strings.
std::vector<std::pair<std::string, std::string>> decodeForm(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> fields;
  size_t start = 0;
  while (start <= body.size() && !body.empty()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string part = body.substr(start, end - start);
    const size_t eq = part.find('=');
    const std::string name = part.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : part.substr(eq + 1);
    fields.emplace_back(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
    start = end + 1;
  }
  return fields;
}

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
  server_ = std::make_unique<httplib::Server>();
  start();
}

LoopbackServer::LoopbackServer(Handler handler, const TestCertificate& certificate)
    : handler_(std::move(handler)), tls_(true) {
  // With a certificate that is not ok, server_ stays null, start() returns at once and port_ keeps
  // -1, so ok() is false.
  if (certificate.ok()) server_ = std::make_unique<httplib::SSLServer>(certificate.certificate(), certificate.key());
  start();
}

void LoopbackServer::start() {
  if (!server_ || !server_->is_valid()) return;
  auto serve = [this](const httplib::Request& req, httplib::Response& res) {
    ReceivedRequest r;
    r.method = req.method;
    r.path = req.path;
    r.contentType = req.get_header_value("Content-Type");
    r.body = req.body;
    if (const size_t q = req.target.find('?'); q != std::string::npos)
      for (auto& [k, v] : decodeForm(req.target.substr(q + 1))) r.query.emplace(k, v);
    if (r.contentType == "application/x-www-form-urlencoded") r.form = decodeForm(req.body);
    Reply reply;
    {
      // The lock ends before the handler runs, so a handler may call received() and will find its
      // own request there. Up to four handlers can run at once.
      std::lock_guard lock(mutex_);
      received_.push_back(r);
    }
    reply = handler_(r);
    res.status = reply.status;
    if (reply.chunked) {
      // The provider is called after this callback has returned and reply is gone, so the lambda
      // shares ownership of the text. A body of 150000 bytes goes out as 65536, 65536 and 18928.
      auto body = std::make_shared<std::string>(std::move(reply.body));
      res.set_chunked_content_provider(reply.contentType, [body](size_t offset, httplib::DataSink& sink) {
        if (offset >= body->size()) {
          sink.done();
          return true;
        }
        const size_t n = std::min<size_t>(64 * 1024, body->size() - offset);
        return sink.write(body->data() + offset, n);
      });
    } else {
      res.set_content(reply.body, reply.contentType);
    }
  };
  // A few worker threads, and every connection closed after its reply, so a
  // client's idle connection never holds up stopping the server.
  server_->new_task_queue = [] { return new httplib::ThreadPool(4); };
  server_->set_keep_alive_max_count(1);
  server_->Get(".*", serve);
  server_->Post(".*", serve);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only reaches a server that is already running: wait for it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  if (server_) server_->stop();
  // The join must come before the members are destroyed, because the listen loop and its callbacks
  // use them through this.
  if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> LoopbackServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

SilentServer::SilentServer() {
  auto [s, port] = bindLoopback();
  if (s < 0) return;
  if (::listen(s, 16) != 0) {
    ::close(s);
    return;
  }
  socket_ = s;
  port_ = port;
}

SilentServer::~SilentServer() {
  if (socket_ >= 0) ::close(socket_);
}

std::string SilentServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int closedPort() {
  auto [s, port] = bindLoopback();
  if (s >= 0) ::close(s);
  return port;
}

}  // namespace pel::test
