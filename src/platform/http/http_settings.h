// Settings of the HTTP client: time limits, the reply cap and an extra CA.
//
// Every transfer has a connect time-out and a total time-out (both must be
// greater than zero; a transfer never runs without them) and a cap on the
// reply body: a larger reply is a transport failure. TLS certificates and
// host names are always verified against the system's CA store; extraCaFile,
// when set, names a PEM file of further CA certificates to trust (a private
// server's own CA). Nothing here can turn verification off.
#pragma once

#include <cstddef>
#include <string>

namespace pel::http {

struct Settings {
  double connectTimeoutSeconds = 10.0;
  double totalTimeoutSeconds = 30.0;
  std::size_t maxReplyBytes = 1024 * 1024;
  std::string extraCaFile;  // "" for none
};

}  // namespace pel::http
