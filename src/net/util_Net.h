// util_Net: the registration client. It registers the install with the
// registration server and keeps the device id the server gives it.
//
// PostUUData(callback) is a frame task (start it with Component::startTask or
// Engine::startAppTask). Its first step posts the form
//   uuid=<g_uuid>&osInfo=<operating system>&sendtime=<local Unix time>&OS=20
// to DATA_HOSTURL() + "app_init.php" + getAddPrm(); it then waits, one check
// per frame and never blocking a frame, until the platform's HTTP client has
// the reply or a transport failure, and reads the reply (net/net_reply.h):
// a transport failure or an empty body is 20000; a failure in reading is
// 20000 and its description goes to the debug log as an error line (except
// a number's format). "versionChk" and "accountID" read from a reply of
// status 1 go into DATA_versionChk_server and g_accountID, whatever happens
// after. Then:
//   - adoption: with error code 0, a received id, g_uuid still "",
//     "isInitApp" 1 and isInit() 0, g_uuid becomes the received id, which is
//     stored under KEY_UUID with 1 under KEY_isInit, and the preference store
//     is persisted (a failure is an error line and error code 30000);
//   - final check: with g_uuid not "", g_isStart = 1; otherwise the error
//     code becomes 30000;
//   - the request is released, the status becomes -1 whenever the error
//     code is not 0, and the callback gets (status, error code), exactly
//     once. A task dropped before it ends cancels its transfer and calls
//     nothing. Without a callback nothing is sent and an error line says so.
// The start, the transport error, the reply body and the received id are
// passed to util::showAppXLog, which discards them.
//
// DATA_HOSTURL() is the deployment's registration server (ending with
// "brivo/"), DATA_CHKKEY() its 20-character check key; both are read from the
// deployment values at each call. Nothing prevents two exchanges at once;
// both use the same static fields, the later one last. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/runtime/task.h"

class util_Net {
 public:
  util_Net() = delete;

  static constexpr std::int32_t DATA_ERROR_SUCCESS = 0;
  static constexpr std::int32_t DATA_ERROR_MAINT = 10000;  // never produced by this client
  static constexpr std::int32_t DATA_ERROR_DATA = 20000;
  static constexpr std::int32_t DATA_ERROR_UPDATE = 20001;  // never produced by this client
  static constexpr std::int32_t DATA_ERROR_APP = 30000;
  static constexpr std::int32_t DATA_ERROR_WEBGL = 40000;  // never produced by this client
  static constexpr std::int64_t DATA_SVSTATUS_SUCCESS = 1;
  static constexpr std::int64_t DATA_SVSTATUS_ERROR = -1;
  static inline const std::string DATA_versionChk = "var.1";  // nothing compares it
  static inline const std::string KEY_UUID = "var_01_UUID";
  static inline const std::string KEY_UploadTime = "var_01_UploadTime";  // declared, unused
  static inline const std::string KEY_CautionShow = "var_01_CautionShow";  // declared, unused
  static inline const std::string KEY_isInit = "strInitNet";

  // Base address of the registration server, ending with "brivo/".
  static std::string DATA_HOSTURL();
  // The 20-character constant appended last in getNetChkKey.
  static std::string DATA_CHKKEY();

  // State of the run (every run starts with these values).
  static inline std::string DATA_versionChk_server;  // from the last reply of status 1
  static inline std::string g_uuid;  // the device id in use, sent with every request
  static inline std::int32_t g_isStart = 0;  // 1 once an exchange ended with a device id in use
  static inline std::int32_t g_accountID = 0;  // from the last reply of status 1
  static inline std::int32_t g_netAccCnt = 0;  // nothing changes or reads it

  using Callback = std::function<void(std::int64_t status, std::int32_t errorCode)>;
  // One exchange with the server, as a frame task.
  static pel::Task PostUUData(Callback callback);
  // The stored device id ("" when none).
  static std::string getUUID();
  // The stored registration flag (0 when none).
  static std::int32_t isInit();
  // "?t=" + the local Unix time.
  static std::string getAddPrm();
  // MD5 (lower-case hex) of in_timestring + g_uuid + DATA_CHKKEY().
  static std::string getNetChkKey(const std::string& in_timestring);
};
