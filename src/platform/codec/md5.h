// MD5 digest (RFC 1321) of a byte string.
//
// md5() gives the 16 digest bytes, md5Hex() the 32 lower-case hexadecimal
// digits. The desktop build computes it with OpenSSL (md5_openssl.cpp); the
// browser build, which has no OpenSSL, with the RFC's algorithm written out
// (md5_rfc1321.cpp). Both give the same digest for every input; a digest
// that cannot be computed (OpenSSL without MD5) is an error line and an
// empty result.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pel {

std::optional<std::array<std::uint8_t, 16>> md5(std::string_view bytes);
// "" after an error line when md5() has no digest.
std::string md5Hex(std::string_view bytes);

}  // namespace pel
