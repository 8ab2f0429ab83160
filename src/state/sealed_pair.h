// The sealed file pair behind the app's save data.
//
// A pair is a data file holding one compact JSON object and a check file
// holding the 32 lower-case hexadecimal digits of calcMd5(seal + JSON text).
// Both are UTF-8 preceded by the byte-order mark EF BB BF and each is replaced
// atomically; the data file is written first and the check file only after it
// succeeded. Readers skip one leading byte-order mark when there is one.
// Nothing here throws: every read, parse or write failure is a false result.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace sealed_pair {

using Json = nlohmann::ordered_json;

// Writes `json` to the data file, then its seal digest to the check file.
// False (with an error line) when either write fails; a failed data write
// leaves the check file alone.
bool write(const std::string& dataPath, const std::string& checkPath, std::string_view seal,
           const std::string& json);

// Reads a whole file of the pair as text without its byte-order mark.
bool readText(const std::string& path, std::string& text);

// Parses `text` as one JSON object; false for anything else (an empty text too).
bool parseObject(const std::string& text, Json& object);

// Reads member `name` of `object` as a 32-bit integer: it must be present and a
// JSON integer (no fraction, no exponent) within 32 bits.
bool readInt32(const Json& object, const std::string& name, std::int32_t& value);

// Digest of seal + text as written to a check file.
std::string digestOf(std::string_view seal, const std::string& text);

// First-use set-up shared by the save stores: with preference `initKey` at 0
// the store is written with `save` and the key set to 1 and persisted once that
// succeeded; otherwise the store is read with `load`.
bool initStore(const std::string& initKey, bool (*save)(), bool (*load)());

}  // namespace sealed_pair
