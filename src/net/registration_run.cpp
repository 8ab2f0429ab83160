/*
 * Starts the registration exchange behind a once-per-run flag and logs its result.
 */
#include "net/registration_run.h"

#include <string>

#include "net/util_Net.h"
#include "platform/runtime/engine.h"
#include "platform/log/log.h"

namespace pel {

bool RegisterThisRun() {
  if (registrationStartedThisRun || util_Net::DATA_HOSTURL().empty()) return false;
  // Raised before the task starts, so a later call returns false even if the exchange failed.
  registrationStartedThisRun = true;
  util_Net::g_uuid = util_Net::getUUID();
  pel::Engine::current().startAppTask(util_Net::PostUUData([](std::int64_t status, std::int32_t errorCode) {
    pel::log::info("registration: ended with (" + std::to_string(status) + ", " + std::to_string(errorCode) + ")");
  }));
  return true;
}

}  // namespace pel
