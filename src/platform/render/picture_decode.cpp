/*
 * Turns a file's bytes into RGBA pixels or a fault. decodeFile checks type and size on disk, reads
 * the bytes and passes them to decode, which picks the format by leading bytes, never by file
 * name. PNGs are vetted here from their header and early chunks before the codec runs; JPEGs go to
 * detail::decodeJpeg, which calls back into orient here to turn the picture and put its bottom row
 * first.
 */
#include "platform/render/picture_decode.h"

#include <sys/stat.h>

#include <cstring>

#include "detail/picture_formats.h"  // private to this library
#include "platform/render/png_codec.h"
#include "platform/storage/files.h"

namespace pel::picture {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Sides arrive as 64-bit values, so the product of two 32-bit header fields cannot overflow.
bool tooManyPixels(std::uint64_t width, std::uint64_t height, const Limits& limits) {
  return width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels;
}

// The header and the chunks before the first image data, then the codec.
Decoded decodePng(std::span<const std::uint8_t> file, const Limits& limits) {
  // 33 bytes are the 8-byte signature and the whole IHDR chunk: length, type, 13 data bytes and
  // checksum.
  if (file.size() < 33 || std::memcmp(file.data() + 12, "IHDR", 4) != 0 || bigEndian32(file.data() + 8) != 13)
    return Decoded::refused(Fault::Damaged);
  const std::uint32_t width = bigEndian32(file.data() + 16);
  const std::uint32_t height = bigEndian32(file.data() + 20);
  const int bitDepth = file[24];
  if (width == 0 || height == 0) return Decoded::refused(Fault::Damaged);
  if (bitDepth > 8) return Decoded::refused(Fault::DeepColour);
  // A PNG is not scaled down, so 5000 x 4000 passes the default maxPixels but is refused here for
  // exceeding maxDecodedPixels.
  if (tooManyPixels(width, height, limits) || std::uint64_t{width} * height > limits.maxDecodedPixels)
    return Decoded::refused(Fault::TooManyPixels);
  // An animated PNG has its acTL before the first IDAT, so the walk can stop there. A chunk takes
  // 12 bytes besides its data: IHDR at 8 leads to 8 + 12 + 13 = 33.
  for (std::size_t at = 8; at + 8 <= file.size();) {
    const std::uint64_t length = bigEndian32(file.data() + at);
    const char* type = reinterpret_cast<const char*>(file.data() + at + 4);
    if (std::memcmp(type, "acTL", 4) == 0) return Decoded::refused(Fault::Animated);
    if (std::memcmp(type, "IDAT", 4) == 0) break;
    if (length > file.size() - at - 8) return Decoded::refused(Fault::Damaged);
    at += 12 + length;
  }
  Decoded out;
  const png::DecodeLimits codecLimits{limits.maxSide, limits.maxSide, limits.maxDecodedPixels};
  if (!png::decodeRgba8(file, out.rgba, out.width, out.height, codecLimits)) return Decoded::refused(Fault::Damaged);
  return out;
}

}  // namespace

Decoded decode(std::span<const std::uint8_t> file, const Limits& limits) {
  if (file.size() > limits.maxFileBytes) return Decoded::refused(Fault::FileTooLarge);
  if (file.size() >= 8 && std::memcmp(file.data(), kPngSignature, 8) == 0) return decodePng(file, limits);
  if (file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF) return detail::decodeJpeg(file, limits);
  return Decoded::refused(Fault::NotAPicture);
}

Decoded decodeFile(const std::string& path, const Limits& limits) {
  struct stat info {};
  // Directories, pipes and devices are refused before any read.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return Decoded::refused(Fault::Unreadable);
  if (static_cast<std::uint64_t>(info.st_size) > limits.maxFileBytes) return Decoded::refused(Fault::FileTooLarge);
  std::vector<std::uint8_t> bytes;
  if (!files::readBytes(path, bytes)) return Decoded::refused(Fault::Unreadable);
  return decode(bytes, limits);
}

namespace detail {

// Finds, for each pixel of the upright picture, the source pixel it comes from. The input must be
// top row first. Orientations 5 to 8 swap the sides; unknown values only flip the rows.
void orient(Decoded& picture, int orientation) {
  const int w = picture.width, h = picture.height;
  const bool swaps = orientation >= 5 && orientation <= 8;
  const int ow = swaps ? h : w, oh = swaps ? w : h;
  std::vector<std::uint8_t> out(picture.rgba.size());
  for (int oy = 0; oy < oh; ++oy) {
    for (int ox = 0; ox < ow; ++ox) {
      int sx = ox, sy = oy;
      switch (orientation) {
        case 2: sx = w - 1 - ox; break;
        case 3: sx = w - 1 - ox; sy = h - 1 - oy; break;
        case 4: sy = h - 1 - oy; break;
        case 5: sx = oy; sy = ox; break;
        // A quarter turn clockwise: for a 4 x 2 source, the output's top left pixel comes from (0,
        // 1), the source's bottom left.
        case 6: sx = oy; sy = h - 1 - ox; break;
        case 7: sx = w - 1 - oy; sy = h - 1 - ox; break;
        case 8: sx = w - 1 - oy; sy = ox; break;
        default: break;
      }
      const std::size_t from = (std::size_t(sy) * w + sx) * 4;
      const std::size_t to = (std::size_t(oh - 1 - oy) * ow + ox) * 4;  // bottom row first
      std::memcpy(out.data() + to, picture.rgba.data() + from, 4);
    }
  }
  picture.rgba = std::move(out);
  picture.width = ow;
  picture.height = oh;
}

}  // namespace detail

}  // namespace pel::picture
