// The reference registration server's answer to "app_init.php".
//
// The request's form has the fields "uuid", "osInfo", "sendtime" and "OS"
// (all present; uuid may be empty). The answer is a JSON object:
//   - empty uuid: a new device id and the next account number,
//       {"retstatus":1,"isInitApp":1,"versionChk":"var.1","uuid":…,"accountID":…}
//   - a known uuid: the same with "isInitApp":0 and that device's account;
//   - an unknown uuid: {"retstatus":-1,"errorstatus":2} (HTTP 200: the app
//     reads only 2xx answers, and drops the id it sent on this one);
//   - a missing or over-long field, or a sendtime that is not a decimal
//     number: {"retstatus":-1,"errorstatus":1} (HTTP 400);
//   - a failure of the store: {"retstatus":-1,"errorstatus":3} (HTTP 500).
// New ids are 128 random bits written as a version-4 UUID. `note` says what
// happened in one line for the server's own log (account numbers, never ids).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "device_store.h"

namespace registration {

inline constexpr std::int32_t kBadRequest = 1;
inline constexpr std::int32_t kUnknownDevice = 2;
inline constexpr std::int32_t kStoreFailure = 3;

struct Answer {
  int httpStatus = 200;
  std::string body;
  std::string note;
};

using Form = std::map<std::string, std::string>;
using IdMaker = std::function<std::string()>;

Answer answerAppInit(DeviceStore& store, const Form& form, std::int64_t now, const IdMaker& newId);

// A random version-4 UUID ("" when the system has no randomness to give).
std::string randomDeviceId();

}  // namespace registration
