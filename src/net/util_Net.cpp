/*
 * Carries out one registration exchange as a coroutine and settles which device id the run ends
 * with. The request's outcome first becomes a status, an error code and perhaps a received id;
 * then the id in g_uuid and the preference store is dropped or adopted; last, the callback's code
 * is worked out from whether g_uuid holds anything.
 */
#include "net/util_Net.h"

#include "deployment/deployment.h"
#include "net/net_log.h"
#include "net/net_reply.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "platform/runtime/system_info.h"
#include "platform/storage/preferences.h"
#include "state/util.h"

std::string util_Net::DATA_HOSTURL() { return pel::deployment().registrationServer; }

std::string util_Net::DATA_CHKKEY() { return pel::deployment().registrationCheckKey; }

pel::Task util_Net::PostUUData(Callback callback) {
  if (!callback) {
    pel::log::error(pel::net_log::kNoCallback);
    co_return;
  }
  std::int32_t errorCode = DATA_ERROR_SUCCESS;
  std::int64_t status = DATA_SVSTATUS_SUCCESS;
  std::int32_t isInitApp = 0;
  std::string receivedId;

  util::showAppXLog("PostUUData: start");
  const std::string sendtime = util::GetUnixTimeString();
  const std::string url = DATA_HOSTURL() + "app_init.php" + getAddPrm();
  pel::http::Request request = pel::http::appSession().post(
      url, {{"uuid", g_uuid}, {"osInfo", pel::operatingSystemDescription()}, {"sendtime", sendtime}, {"OS", "20"}});
  co_await pel::WaitUntil{[&request] { return request.finished(); }};

  const std::string sentId = g_uuid;
  bool unknownId = false;
  if (request.transportFailed()) {
    util::showAppXLog("PostUUData: " + request.transportError());
    errorCode = DATA_ERROR_DATA;
  } else if (request.status() < 200 || request.status() > 299) {
    // A redirect, a refusal or a proxy's error page: no answer of the
    // registration server, whatever the body says.
    util::showAppXLog("PostUUData: HTTP status " + std::to_string(request.status()));
    errorCode = DATA_ERROR_DATA;
  } else {
    util::showAppXLog(request.body());
    pel::NetReply reply = pel::readNetReply(request.body());
    status = reply.status;
    errorCode = reply.errorCode;
    isInitApp = reply.isInitApp;
    if (reply.versionChk) DATA_versionChk_server = *reply.versionChk;
    receivedId = reply.uuid;
    if (reply.accountID) g_accountID = *reply.accountID;
    if (!reply.failure.empty()) pel::log::error(pel::net_log::kReplyUnreadable, reply.failure);
    util::showAppXLog("PostUUData: uuid " + receivedId);
    // Tests serverError, because readNetReply() has already replaced errorCode with 20000 for a
    // status other than 1. An absent "errorstatus" leaves the optional empty, which compares
    // unequal.
    unknownId = reply.status != DATA_SVSTATUS_SUCCESS && reply.serverError == SERVER_UNKNOWN_DEVICE;
  }

  // The server no longer knows the stored id: forget it, so that the next
  // start registers afresh instead of failing for ever.
  bool storeFailed = false;
  if (unknownId && !sentId.empty() && g_uuid == sentId && getUUID() == sentId) {
    g_uuid.clear();
    pel::prefs().setString(KEY_UUID, "");
    // The flag must go with the id: the adoption below needs isInit() == 0, so a flag left at 1
    // would make a later start ignore the id it receives.
    pel::prefs().setInt(KEY_isInit, 0);
    if (!pel::prefs().save()) {
      pel::log::error(pel::net_log::kUnknownIdNotDropped);
      storeFailed = true;
    }
  }

  if (errorCode == DATA_ERROR_SUCCESS && !receivedId.empty() && g_uuid.empty() && isInitApp == 1 && isInit() == 0) {
    g_uuid = receivedId;
    pel::prefs().setString(KEY_UUID, g_uuid);
    pel::prefs().setInt(KEY_isInit, 1);
    if (!pel::prefs().save()) {
      pel::log::error(pel::net_log::kIdNotStored);
      storeFailed = true;
    }
  }
  // An id in use counts even if this exchange failed: with a stored id a transport failure stays
  // 20000 and g_isStart becomes 1; without one the same failure is reported as 30000.
  if (!g_uuid.empty()) g_isStart = 1;
  else errorCode = DATA_ERROR_APP;
  // After a failed save an adopted id stays in g_uuid for this run, so g_isStart can be 1 while
  // the callback gets 30000.
  if (storeFailed) errorCode = DATA_ERROR_APP;

  request = {};
  if (errorCode != DATA_ERROR_SUCCESS) status = DATA_SVSTATUS_ERROR;
  callback(status, errorCode);
}

std::string util_Net::getUUID() { return pel::prefs().getString(KEY_UUID, ""); }

std::int32_t util_Net::isInit() { return pel::prefs().getInt(KEY_isInit, 0); }

std::string util_Net::getAddPrm() { return "?t=" + util::GetUnixTimeString(); }

std::string util_Net::getNetChkKey(const std::string& in_timestring) {
  return util::calcMd5(in_timestring + g_uuid + DATA_CHKKEY());
}
