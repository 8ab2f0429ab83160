// A guard for the app-wide statics of the registration client: its device
// id, marks, account and server version, and whether this run started its
// exchange. Whatever a test does to them, they are back as they were when the
// guard ends.
#pragma once

#include <cstdint>
#include <string>

#include "net/registration_run.h"
#include "net/util_Net.h"

namespace pel::test {

class SavedNetStatics {
 public:
  SavedNetStatics() = default;
  SavedNetStatics(const SavedNetStatics&) = delete;
  SavedNetStatics& operator=(const SavedNetStatics&) = delete;
  ~SavedNetStatics() {
    util_Net::g_uuid = uuid_;
    util_Net::g_isStart = start_;
    util_Net::g_accountID = account_;
    util_Net::DATA_versionChk_server = serverVersion_;
    pel::registrationStartedThisRun = registrationStarted_;
  }

 private:
  std::string uuid_ = util_Net::g_uuid;
  std::int32_t start_ = util_Net::g_isStart;
  std::int32_t account_ = util_Net::g_accountID;
  std::string serverVersion_ = util_Net::DATA_versionChk_server;
  bool registrationStarted_ = pel::registrationStartedThisRun;
};

}  // namespace pel::test
