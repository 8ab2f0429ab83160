// Fuzzes the registration server's reply reader with arbitrary bodies.
// Checked on every input: a status other than 1 reads no member and gives
// 20000; a description for the log only comes with 20000 and is one line;
// error code 0 only comes with status 1 and every member read. Checked
// against a plain full parse of the same body: a body the plain parser
// rejects is "not JSON" to the reader too, and a plain well-typed reply of
// status 1 without "errorstatus" and with a device id the client adopts is
// read as exactly those values.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "net/net_reply.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// A device id the client adopts: at most kMaxDeviceIdLength bytes and no
// control character; the reader takes any other id as missing.
bool isAdoptableId(const nlohmann::json& v) {
  if (!v.is_string()) return false;
  const std::string& id = v.get_ref<const std::string&>();
  if (id.size() > pel::kMaxDeviceIdLength) return false;
  for (const unsigned char c : id)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

bool isPlainInteger(const nlohmann::json& v) {
  return v.is_number_integer() &&
         (!v.is_number_unsigned() || v.get<std::uint64_t>() <= std::uint64_t{INT64_MAX});
}

void compareWithPlainParse(const std::string& body, const pel::NetReply& r) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(body);
  } catch (const nlohmann::json::exception&) {
    check(body.empty() ? r.failure.empty() : r.failure.starts_with("reply is not JSON"));
    check(r.errorCode == 20000);
    return;
  }
  check(!r.failure.starts_with("reply is not JSON"));
  if (!doc.is_object()) {
    check(r.errorCode == 20000 && !r.failure.empty());
    return;
  }
  auto has = [&](const char* key) { return doc.contains(key); };
  const bool wellTyped = has("retstatus") && isPlainInteger(doc["retstatus"]) && doc["retstatus"] == 1 &&
                         !has("errorstatus") && has("isInitApp") && isPlainInteger(doc["isInitApp"]) &&
                         has("versionChk") && doc["versionChk"].is_string() && has("uuid") &&
                         isAdoptableId(doc["uuid"]) && has("accountID") && isPlainInteger(doc["accountID"]);
  if (!wellTyped) {
    // A plain reply whose device id the client would not adopt: no id, and a
    // data error.
    if (doc["uuid"].is_string() && !isAdoptableId(doc["uuid"])) check(r.uuid.empty() && r.errorCode == 20000);
    return;
  }
  check(r.errorCode == 0 && r.failure.empty());
  check(r.isInitApp == static_cast<std::int32_t>(doc["isInitApp"].get<std::int64_t>()));
  check(r.versionChk == doc["versionChk"].get<std::string>());
  check(r.uuid == doc["uuid"].get<std::string>());
  check(r.accountID == static_cast<std::int32_t>(doc["accountID"].get<std::int64_t>()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(bytes), size);
  const pel::NetReply r = pel::readNetReply(body);

  if (r.status != 1) {
    check(r.errorCode == 20000);
    check(r.isInitApp == 0 && !r.versionChk && r.uuid.empty() && !r.accountID);
  }
  if (!r.failure.empty()) check(r.errorCode == 20000);
  check(r.failure.find('\n') == std::string::npos);
  if (r.errorCode == 0) check(r.status == 1 && r.versionChk && r.accountID && r.failure.empty());

  // The plain parse keeps everything it reads: only for bodies of modest size.
  if (size <= 64 * 1024) compareWithPlainParse(body, r);
  return 0;
}
