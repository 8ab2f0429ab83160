// The sealed file pair behind the app's save data.
//
// A pair is a data file holding one compact JSON object and a check file
// holding the 32 lower-case hexadecimal digits of calcMd5(seal + JSON text).
// Both are UTF-8 preceded by the byte-order mark EF BB BF. Readers skip one
// leading byte-order mark when there is one.
//
// The two files are replaced as one: both new files are first written
// completely and flushed beside the old ones ("<file>.next"), then renamed
// over them, data file first. A crash can leave an interrupted replacement
// behind; recover() at the next start finishes it when the new files form a
// matching pair and discards it otherwise, so the pair on disk is always
// either the old one or the new one.
// Nothing here throws: every read, parse or write failure is a false result.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace pel::sealed_pair {

using Json = nlohmann::ordered_json;

// Replaces the pair with `json` and its seal digest. False (with an error
// line) when a file cannot be written; the old pair is then still in place.
bool write(const std::string& dataPath, const std::string& checkPath, std::string_view seal,
           const std::string& json);

// Finishes or discards a replacement that a crash interrupted (see above).
void recover(const std::string& dataPath, const std::string& checkPath, std::string_view seal);

// True when both files can be read and the check file seals the data file.
bool matches(const std::string& dataPath, const std::string& checkPath, std::string_view seal);

// Reads a whole file of the pair as text without its byte-order mark.
bool readText(const std::string& path, std::string& text);

// Parses `text` as one JSON object; false for anything else (an empty text too).
bool parseObject(const std::string& text, Json& object);

// Reads member `name` of `object` as a 32-bit integer: it must be present and a
// JSON integer (no fraction, no exponent) within 32 bits.
bool readInt32(const Json& object, const std::string& name, std::int32_t& value);

// Digest of seal + text as written to a check file.
std::string digestOf(std::string_view seal, const std::string& text);

// One save store as initStore sees it.
struct Store {
  std::string initKey;  // preference that is 1 once the pair exists
  bool (*save)();
  bool (*load)();
  std::string dataPath;
  std::string checkPath;
  std::string_view seal;
};

// First-use set-up shared by the save stores: with preference `initKey` at 0
// the store is written with `save` and the key set to 1 and persisted once that
// succeeded; otherwise the store is read with `load`. A key at 0 beside a
// matching pair on disk means the preferences were lost, not a fresh install:
// the pair is then loaded instead of overwritten and the key set again.
bool initStore(const Store& store);

}  // namespace pel::sealed_pair
