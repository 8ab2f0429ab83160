#include "http_message.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace registration {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool isToken(std::string_view text) {
  if (text.empty()) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7F && std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
  });
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool decodeComponent(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%') {
      if (i + 2 >= text.size()) return false;
      const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return true;
}

ParseResult refused(int status) {
  ParseResult r;
  r.state = ParseState::Refused;
  r.refusal = status;
  return r;
}

}  // namespace

ParseResult parseRequest(std::string_view buffer, const HttpLimits& limits, HttpRequest& request) {
  // Blank lines before a request are allowed and skipped.
  std::size_t start = 0;
  while (start + 1 < buffer.size() && buffer[start] == '\r' && buffer[start + 1] == '\n') start += 2;
  const std::size_t headEnd = buffer.find("\r\n\r\n", start);
  if (headEnd == std::string_view::npos) {
    if (buffer.size() - start > limits.maxHeadBytes) return refused(431);
    // What is not a method from its first byte on (a TLS hello, say) is
    // refused at once rather than at the time-out.
    std::string_view first = buffer.substr(start, buffer.find(' ', start) - start);
    first = first.substr(0, first.find('\r'));
    if (!first.empty() && !isToken(first)) return refused(400);
    return {};
  }
  if (headEnd - start > limits.maxHeadBytes) return refused(431);

  request = HttpRequest{};
  const std::string_view head = buffer.substr(start, headEnd - start);
  std::size_t lineEnd = head.find("\r\n");
  const std::string_view requestLine = head.substr(0, lineEnd);
  const std::size_t sp1 = requestLine.find(' ');
  const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : requestLine.find(' ', sp1 + 1);
  if (sp2 == std::string_view::npos || requestLine.find(' ', sp2 + 1) != std::string_view::npos) return refused(400);
  const std::string_view method = requestLine.substr(0, sp1);
  const std::string_view target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string_view version = requestLine.substr(sp2 + 1);
  if (!isToken(method) || target.empty() || target[0] != '/') return refused(400);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return version.starts_with("HTTP/") ? refused(505) : refused(400);
  for (const char c : target)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return refused(400);
  request.method = std::string(method);
  const std::size_t q = target.find('?');
  request.path = std::string(target.substr(0, q));
  if (q != std::string_view::npos) request.query = std::string(target.substr(q + 1));

  while (lineEnd != std::string_view::npos) {
    const std::size_t next = head.find("\r\n", lineEnd + 2);
    const std::string_view line = head.substr(lineEnd + 2, next == std::string_view::npos ? next : next - lineEnd - 2);
    lineEnd = next;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) return refused(400);
    const std::string_view value = trim(line.substr(colon + 1));
    for (const char c : value)
      if (c == '\0' || c == '\r' || c == '\n') return refused(400);
    const std::string name = lower(line.substr(0, colon));
    if (name == "content-length" && request.headers.count(name) && request.headers[name] != value)
      return refused(400);
    request.headers.emplace(name, std::string(value));
  }

  const std::string connection = lower(request.headers.count("connection") ? request.headers["connection"] : "");
  request.keepAlive = version == "HTTP/1.1" ? connection.find("close") == std::string::npos
                                             : connection.find("keep-alive") != std::string::npos;
  if (request.headers.count("transfer-encoding")) return refused(501);
  std::size_t length = 0;
  if (auto it = request.headers.find("content-length"); it != request.headers.end()) {
    const std::string& text = it->second;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return refused(400);
    if (length > limits.maxBodyBytes) return refused(413);
  }
  request.expectsContinue = lower(request.headers.count("expect") ? request.headers["expect"] : "") == "100-continue";

  ParseResult r;
  r.headersDone = true;
  const std::size_t bodyStart = headEnd + 4;
  if (buffer.size() - bodyStart < length) return r;
  request.body = std::string(buffer.substr(bodyStart, length));
  r.state = ParseState::Complete;
  r.consumed = bodyStart + length;
  return r;
}

bool decodeForm(std::string_view text, std::map<std::string, std::string>& fields) {
  fields.clear();
  std::size_t pos = 0;
  while (pos <= text.size() && !text.empty()) {
    const std::size_t amp = text.find('&', pos);
    const std::string_view part = text.substr(pos, amp == std::string_view::npos ? amp : amp - pos);
    if (!part.empty()) {
      const std::size_t eq = part.find('=');
      std::string name, value;
      if (!decodeComponent(part.substr(0, eq), name)) return false;
      if (eq != std::string_view::npos && !decodeComponent(part.substr(eq + 1), value)) return false;
      fields.emplace(std::move(name), std::move(value));
    }
    if (amp == std::string_view::npos) break;
    pos = amp + 1;
  }
  return true;
}

const char* reasonPhrase(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 415: return "Unsupported Media Type";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
  }
}

std::string formatResponse(const HttpResponse& response, bool closeAfter) {
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
  if (!response.body.empty() || response.status >= 200) {
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  }
  for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
  if (closeAfter) out += "Connection: close\r\n";
  out += "\r\n";
  out += response.body;
  return out;
}

}  // namespace registration
