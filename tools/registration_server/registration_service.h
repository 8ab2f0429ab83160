// The reference registration server's answer to "app_init.php".
//
// The request's form has the fields "uuid", "osInfo", "sendtime" and "OS"
// (all present; uuid may be empty). The answer is a JSON object:
//   - empty uuid: a new device id and the next account number,
//       {"retstatus":1,"isInitApp":1,"versionChk":"var.1","uuid":…,"accountID":…}
//   - a known uuid: the same with "isInitApp":0 and that device's account;
//   - an unknown uuid: {"retstatus":-1,"errorstatus":2} (HTTP 200: the app
//     reads only 2xx answers, and drops the id it sent on this one);
//   - a missing or over-long field, a field with a NUL byte or that is not
//     UTF-8, or a sendtime that is not a decimal number:
//     {"retstatus":-1,"errorstatus":1} (HTTP 400);
//   - a failure of the store (the database away, read-only or full):
//     {"retstatus":-1,"errorstatus":3} (HTTP 503), never a wrong id;
//   - a new registration that `mayRegister` refuses (the client's address
//     registered too many devices of late): {"retstatus":-1,"errorstatus":4}
//     (HTTP 429). Returning devices are never limited.
// New ids are 122 random bits written as a version-4 UUID. `note` says what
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
inline constexpr std::int32_t kTooManyRegistrations = 4;

struct Answer {
  int httpStatus = 200;
  std::string body;
  std::string note;
};

using Form = std::map<std::string, std::string>;
using IdMaker = std::function<std::string()>;
using RegistrationGate = std::function<bool()>;

Answer answerAppInit(DeviceStore& store, const Form& form, std::int64_t now, const IdMaker& newId,
                     const RegistrationGate& mayRegister = {});

// A random version-4 UUID ("" when the system has no randomness to give).
std::string randomDeviceId();

}  // namespace registration
