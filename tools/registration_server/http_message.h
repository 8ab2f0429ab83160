// One HTTP/1.1 request as the registration server reads it off a
// connection, and the answer it writes back.
//
// parseRequest(buffer, limits, request) reads the request at the start of
// `buffer`: Incomplete while more bytes are needed (headersDone tells when
// the head is in and the body is still to come), Complete with `consumed`
// bytes once the whole request is there, or Refused with the status to
// answer before closing: 400 for a malformed head, 431 for a head over
// limits.maxHeadBytes, 413 for a Content-Length over limits.maxBodyBytes
// (decided from the head, before any of the body is read), 501 for a
// transfer coding (bodies come with a Content-Length), 505 for a version
// other than 1.0 and 1.1. Header names are lower-cased; the path and query
// are kept as sent (decodeForm splits and decodes either).
//
// decodeForm splits an application/x-www-form-urlencoded text into fields
// (the first of a repeated name wins); false for a malformed escape.
// formatResponse writes the status line, the headers (with Content-Length
// and, when the connection closes after it, "Connection: close") and the
// body.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace registration {

struct HttpLimits {
  std::size_t maxHeadBytes = 8 * 1024;
  std::size_t maxBodyBytes = 16 * 1024;
};

struct HttpRequest {
  std::string method;
  std::string path;
  std::string query;
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;
  bool keepAlive = true;
  bool expectsContinue = false;
  std::string peer;  // the client's address, set by the server
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string note;  // for the server's log line; never sent
};

enum class ParseState { Incomplete, Complete, Refused };

struct ParseResult {
  ParseState state = ParseState::Incomplete;
  bool headersDone = false;
  std::size_t consumed = 0;  // Complete: the request's bytes
  int refusal = 0;  // Refused: the status to answer
};

ParseResult parseRequest(std::string_view buffer, const HttpLimits& limits, HttpRequest& request);

bool decodeForm(std::string_view text, std::map<std::string, std::string>& fields);

std::string formatResponse(const HttpResponse& response, bool closeAfter);

// The reason phrase of a status code ("OK", "Too Many Requests", ...).
const char* reasonPhrase(int status);

}  // namespace registration
