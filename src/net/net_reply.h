// The registration server's reply: a JSON object read member by member.
//
// readNetReply(body) starts from status 1 and error code 0 and then:
//   - an empty body: error code 20000;
//   - otherwise the body must be a JSON object. "retstatus" present gives the
//     status and, when "errorstatus" is present too, the error code;
//     "retstatus" absent gives 20000 (the status stays 1);
//   - with status 1, "isInitApp", "versionChk", "uuid" and "accountID" are
//     read in this order, each absent one giving 20000 while the others are
//     still read; with any other status the error code is 20000 and none of
//     them is read.
// Integers are JSON numbers without fraction or exponent that fit in 64
// signed bits; "errorstatus", "isInitApp" and "accountID" are then cut to
// their low 32 bits. A failure (not JSON, not an object, a member of another
// type, a number of another format) gives 20000 and stops the reading:
// what was read before it stays in the result. Every failure but a number's
// format has a description meant for the debug log (failure); it holds no
// text of the reply itself.
//
// Pure: nothing is logged or stored here. Nesting below the object's own
// members is checked for well-formedness but never kept, so a deep or large
// body costs no more than its own size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pel {

struct NetReply {
  std::int64_t status = 1;
  std::int32_t errorCode = 0;
  std::int32_t isInitApp = 0;
  std::optional<std::string> versionChk;  // set when read
  std::string uuid;  // "" unless read
  std::optional<std::int32_t> accountID;  // set when read
  std::string failure;  // "" when nothing needs logging
};

NetReply readNetReply(std::string_view body);

}  // namespace pel
