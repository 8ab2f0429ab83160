#include "net/net_reply.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace pel {
namespace {
using nlohmann::json;

constexpr std::int32_t kDataError = 20000;

// Why a member could not be read.
enum class Miss { None, Absent, Failed };

// The parser's message without its "[json.exception...] " tag and without the
// piece of the reply it quotes ("; last read: '...'").
std::string parseProblem(const json::exception& e) {
  // For example "[json.exception.parse_error.101] parse error" becomes "parse error".
  std::string text = e.what();
  if (auto end = text.find("] "); text.starts_with("[json.exception") && end != std::string::npos)
    text.erase(0, end + 2);
  if (auto quote = text.find("; last read: "); quote != std::string::npos) text.erase(quote);
  return text;
}

const char* typeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a string";
    case json::value_t::boolean: return "a boolean";
    default: return "a number";
  }
}

// Holds references to the document and the result, so both must outlive it. The value passed to a
// read is written only when the answer is None.
class Reader {
 public:
  Reader(const json& doc, NetReply& out) : doc_(doc), out_(out) {}

  // Reads `key` as a 64-bit integer into `value`.
  Miss integer(const char* key, std::int64_t& value) {
    auto it = doc_.find(key);
    if (it == doc_.end()) return Miss::Absent;
    const json& v = *it;
    // The JSON library stores non-negative integers as unsigned and counts them as integers too,
    // so this branch takes the negative ones.
    if (v.is_number_integer() && !v.is_number_unsigned()) {
      value = v.get<std::int64_t>();
      return Miss::None;
    }
    // 9223372036854775808 is one above the signed maximum and fails here instead of wrapping to a
    // negative number.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max()) {
      value = static_cast<std::int64_t>(v.get<std::uint64_t>());
      return Miss::None;
    }
    // A fraction, an exponent or more than 64 bits: the number's format,
    // which is not worth a line in the log.
    if (v.is_number()) return fail("");
    return fail(std::string("member \"") + key + "\" is " + typeName(v) + ", not an integer");
  }

  Miss text(const char* key, std::string& value) {
    auto it = doc_.find(key);
    if (it == doc_.end()) return Miss::Absent;
    if (!it->is_string()) return fail(std::string("member \"") + key + "\" is " + typeName(*it) + ", not a string");
    value = it->get<std::string>();
    return Miss::None;
  }

 private:
  Miss fail(std::string description) {
    out_.errorCode = kDataError;
    out_.failure = std::move(description);
    return Miss::Failed;
  }
  const json& doc_;
  NetReply& out_;
};

// Keeps the value modulo 2^32: 4294967297 becomes 1.
std::int32_t low32(std::int64_t v) { return static_cast<std::int32_t>(v); }

// Short enough to store and send back, and free of control characters (NUL,
// line breaks, DEL) that no server's id format holds.
bool plausibleDeviceId(const std::string& id) {
  if (id.size() > kMaxDeviceIdLength) return false;
  for (const unsigned char c : id)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

NetReply readNetReply(std::string_view body) {
  NetReply out;
  if (body.empty()) {
    out.errorCode = kDataError;
    return out;
  }
  json doc;
  try {
    // Keep the top-level value and its members; anything nested deeper is
    // parsed but dropped.
    doc = json::parse(body, [](int depth, json::parse_event_t, json&) { return depth <= 1; });
  } catch (const json::exception& e) {
    out.errorCode = kDataError;
    out.failure = "reply is not JSON: " + parseProblem(e);
    return out;
  }
  if (!doc.is_object()) {
    out.errorCode = kDataError;
    out.failure = std::string("reply is ") + typeName(doc) + ", not a JSON object";
    return out;
  }

  Reader read(doc, out);
  std::int64_t number = 0;
  Miss miss = read.integer("retstatus", number);
  if (miss == Miss::Failed) return out;
  if (miss == Miss::None) {
    out.status = number;
    miss = read.integer("errorstatus", number);
    if (miss == Miss::Failed) return out;
    if (miss == Miss::None) out.errorCode = *(out.serverError = low32(number));
  } else {
    out.errorCode = kDataError;
  }

  if (out.status != 1) {
    out.errorCode = kDataError;
    return out;
  }
  auto absent = [&](Miss m) {
    if (m == Miss::Absent) out.errorCode = kDataError;
    return m == Miss::Failed;
  };
  miss = read.integer("isInitApp", number);
  if (absent(miss)) return out;
  if (miss == Miss::None) out.isInitApp = low32(number);

  std::string version;
  miss = read.text("versionChk", version);
  if (absent(miss)) return out;
  if (miss == Miss::None) out.versionChk = std::move(version);

  miss = read.text("uuid", out.uuid);
  if (miss == Miss::None && !plausibleDeviceId(out.uuid)) {
    out.uuid.clear();
    miss = Miss::Absent;
  }
  if (absent(miss)) return out;

  miss = read.integer("accountID", number);
  if (absent(miss)) return out;
  if (miss == Miss::None) out.accountID = low32(number);
  return out;
}

}  // namespace pel
