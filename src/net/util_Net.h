// util_Net: the registration client. It registers the install with the
// registration server and keeps the device id the server gives it.
//
// PostUUData(callback) is a frame task (start it with Component::startTask or
// Engine::startAppTask): it posts the device id, the operating system and the
// local Unix time to DATA_HOSTURL() + "app_init.php" + getAddPrm(), waits a
// frame at a time for the platform's HTTP client, and reads the reply
// (net/net_reply.h). A first registration adopts the id the server sent and
// stores it (KEY_UUID, KEY_isInit) in the persisted preference store. The
// callback gets (status, error code) exactly once: error code 0 and status 1
// when a device id is in use afterwards (g_isStart = 1); 20000 for a transport
// failure or a faulty reply (its description, when it has one, is an error
// line); 30000 when no id is in use or it could not be stored; any error
// makes the status -1. A task dropped before it ends cancels its transfer and
// calls nothing; without a callback nothing is sent and an error line says
// so. Progress lines go to the discarding util::showAppXLog. Main thread
// only; two exchanges at once share the static fields, the later one last.
//
// Only a 2xx reply is read: any other HTTP status is a transport failure
// (20000), whatever its body says. A reply refusing the stored id as unknown
// (status not 1, "errorstatus" SERVER_UNKNOWN_DEVICE, the id sent being the
// stored one) drops it: g_uuid, KEY_UUID and KEY_isInit are cleared and the
// store persisted, so the next start registers afresh.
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
  // The server's "errorstatus" for a device id it does not know.
  static constexpr std::int32_t SERVER_UNKNOWN_DEVICE = 2;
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
