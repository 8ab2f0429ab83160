// The registration server's reply, read member by member.
//
// readNetReply(body) gives the reply's status and error code and, for status
// 1, its "isInitApp", "versionChk", "uuid" and "accountID". Error code 20000
// marks a fault: an empty body, a body that is not a JSON object, an absent
// "retstatus", a status other than 1, an absent member (the others are still
// read) or a malformed one (reading stops there; what was read before stays).
// `failure` then describes the fault for the debug log, without quoting the
// reply (a number of the wrong format has none). Pure: nothing is logged or stored, and a deep or large body costs no
// more than its size.
// "errorstatus" as read is kept in serverError whatever the status, so a
// caller can tell the server's reasons apart. A "uuid" longer than
// kMaxDeviceIdLength bytes, or with a control character (below U+0020, or
// U+007F) in it, is no id a server could mean: it counts as absent (20000,
// uuid stays ""). Any other text is an id, whatever its format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pel {

inline constexpr std::size_t kMaxDeviceIdLength = 256;

struct NetReply {
  std::int64_t status = 1;
  std::int32_t errorCode = 0;
  std::int32_t isInitApp = 0;
  std::optional<std::string> versionChk;  // set when read
  std::string uuid;  // "" unless read
  std::optional<std::int32_t> accountID;  // set when read
  std::optional<std::int32_t> serverError;  // "errorstatus" when read
  std::string failure;  // "" when nothing needs logging
};

NetReply readNetReply(std::string_view body);

}  // namespace pel
