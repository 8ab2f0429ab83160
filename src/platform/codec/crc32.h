// The CRC-32 of PNG chunks, zip and gzip (ISO 3309, reflected polynomial
// 0xEDB88320), for code that checks those files without linking zlib.
// crc32(bytes, n) of n bytes from bytes; crc32(nullptr, 0) is 0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pel {

std::uint32_t crc32(const std::uint8_t* bytes, std::size_t size);

}  // namespace pel
