/*
 * Answers one app_init request from its form fields and the device store. answerAppInit() checks
 * the fields first, then either registers a new device (empty uuid) or looks up and updates a
 * known one; refusal() and success() build the JSON body and the log note. The clock, the id maker
 * and the registration gate come from the caller, and randomDeviceId() has the shape of such an id
 * maker.
 */
#include "registration_service.h"

#include <openssl/rand.h>

#include <cstdio>
#include <nlohmann/json.hpp>

namespace registration {
namespace {

constexpr std::size_t kMaxField = 256;

Answer refusal(int httpStatus, std::int32_t code, std::string note) {
  nlohmann::ordered_json body;
  body["retstatus"] = -1;
  body["errorstatus"] = code;
  return {httpStatus, body.dump(), std::move(note)};
}

Answer success(const Device& device, bool created) {
  nlohmann::ordered_json body;
  body["retstatus"] = 1;
  body["isInitApp"] = created ? 1 : 0;
  body["versionChk"] = "var.1";
  body["uuid"] = device.uuid;
  body["accountID"] = device.accountId;
  return {200, body.dump(),
          (created ? "registered account " : "account checked in: ") + std::to_string(device.accountId)};
}

// Well-formed UTF-8 without NUL bytes: what every store can hold as text.
bool isStorableText(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0) return false;
    // The lead byte tells how many bytes follow; -1 marks a byte that cannot start a character,
    // such as a stray continuation byte.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // Also refuses a character cut off by the end of the text, so the loop below never reads past
    // it.
    if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) return false;
    // The mask keeps the lead byte's payload bits: E2 82 AC has two extra bytes, so the mask is
    // 0x0F, and the point grows from 0x2 to 0x82 to 0x20AC.
    std::uint32_t point = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    // No over-long forms, surrogates or points beyond U+10FFFF.
    static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (point < kLeast[extra] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

bool isDecimal(const std::string& text) {
  std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  // Refuses an empty text and a lone "-". Twenty characters are enough for the lowest 64-bit
  // number with its sign.
  if (text.size() == start || text.size() > 20) return false;
  for (std::size_t i = start; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

Answer answerAppInit(DeviceStore& store, const Form& form, std::int64_t now, const IdMaker& newId,
                     const RegistrationGate& mayRegister) {
  // After this loop all four fields are present, so the at() calls below cannot throw. The size
  // limit is in bytes.
  for (const char* field : {"uuid", "osInfo", "sendtime", "OS"}) {
    auto it = form.find(field);
    if (it == form.end()) return refusal(400, kBadRequest, std::string("refused: no \"") + field + "\"");
    if (it->second.size() > kMaxField) return refusal(400, kBadRequest, std::string("refused: \"") + field + "\" too long");
    if (!isStorableText(it->second))
      return refusal(400, kBadRequest, std::string("refused: \"") + field + "\" is not UTF-8 text");
  }
  if (!isDecimal(form.at("sendtime"))) return refusal(400, kBadRequest, "refused: \"sendtime\" is not a number");

  // The times stored come from the server's `now`; the client's sendtime is only checked for its
  // form.
  const DeviceReport report{form.at("osInfo"), form.at("OS"), now};
  const std::string& uuid = form.at("uuid");
  if (uuid.empty()) {
    // Asked before an id is made or the store is touched. An empty gate means no limit.
    if (mayRegister && !mayRegister()) return refusal(429, kTooManyRegistrations, "refused: too many registrations");
    const std::string id = newId();
    Device created;
    if (id.empty()) return refusal(503, kStoreFailure, "failed: no random id");
    if (!store.create(id, report, created)) return refusal(503, kStoreFailure, "failed: " + store.problem());
    return success(created, true);
  }
  std::optional<Device> known;
  // A failed lookup must stay apart from an unknown id: the app drops its id on the latter, so a
  // store outage answered that way would cost it its account.
  if (!store.find(uuid, known)) return refusal(503, kStoreFailure, "failed: " + store.problem());
  // An answer the app reads, so 2xx: it drops the id and registers afresh.
  if (!known) return refusal(200, kUnknownDevice, "refused: unknown device id");
  if (!store.touch(*known, report)) return refusal(503, kStoreFailure, "failed: " + store.problem());
  return success(*known, false);
}

std::string randomDeviceId() {
  unsigned char b[16];
  if (RAND_bytes(b, sizeof b) != 1) return {};
  // Six bits are fixed here and on the next line, leaving 122 random ones: 0xAB becomes 0x4B, and
  // in byte 8 0xFF becomes 0xBF.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  // 32 hex digits, 4 hyphens and the closing NUL.
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

}  // namespace registration
