// JPEG decoding through libjpeg-turbo's TurboJPEG interface, with the checks
// of picture_decode.h made on the file's own markers first.
#include <turbojpeg.h>

#include <cstring>

#include "detail/picture_formats.h"  // private to this library

namespace pel::picture::detail {

namespace {

// Everything decodeJpeg needs from the markers before libjpeg-turbo sees the file; the defaults
// stand for whatever was not found.
struct Markers {
  bool sane = false;  // SOI first and a frame header before the scan
  int precision = 8;
  bool lossless = false;
  int orientation = 1;
};

std::uint16_t read16(const std::uint8_t* p, bool bigEndian) {
  return bigEndian ? static_cast<std::uint16_t>(p[0] << 8 | p[1]) : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
}
std::uint32_t read32(const std::uint8_t* p, bool bigEndian) {
  return bigEndian ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3])
                   : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]);
}

// The orientation tag of IFD0 in an APP1 "Exif" segment's payload; 1 when absent.
int exifOrientation(std::span<const std::uint8_t> app1) {
  // 14 bytes are the 6-byte prefix plus the 8-byte TIFF header, so the fixed reads below stay
  // inside the payload.
  if (app1.size() < 14 || std::memcmp(app1.data(), "Exif\0\0", 6) != 0) return 1;
  const std::span<const std::uint8_t> tiff = app1.subspan(6);
  bool big;
  if (tiff[0] == 'M' && tiff[1] == 'M')
    big = true;
  else if (tiff[0] == 'I' && tiff[1] == 'I')
    big = false;
  else
    return 1;
  if (read16(tiff.data() + 2, big) != 42) return 1;
  const std::uint32_t ifd = read32(tiff.data() + 4, big);
  // The offset is compared first, so the subtraction cannot wrap below zero.
  if (ifd > tiff.size() || tiff.size() - ifd < 2) return 1;
  const std::uint16_t count = read16(tiff.data() + ifd, big);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Entries are 12 bytes each after the 2-byte count: with the directory at 8, entry 2 starts at
    // 8 + 2 + 24 = 34.
    const std::uint64_t at = std::uint64_t{ifd} + 2 + 12ull * i;
    if (at + 12 > tiff.size()) return 1;
    const std::uint8_t* entry = tiff.data() + at;
    if (read16(entry, big) != 0x0112) continue;
    // Big-endian 6 is stored as 00 06 00 00, so a 32-bit read would give 0x00060000 instead of 6.
    const int value = read16(entry + 8, big);  // a SHORT sits in the value field's first half
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

// Walks the segments up to the first scan.
Markers readMarkers(std::span<const std::uint8_t> file) {
  // Each early return below leaves sane false, but keeps an orientation already found.
  Markers m;
  if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) return m;
  std::size_t at = 2;
  bool frame = false;
  while (at + 4 <= file.size()) {
    if (file[at] != 0xFF) return m;
    const std::uint8_t marker = file[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xDA) break;  // start of scan
    const std::size_t length = read16(file.data() + at + 2, true);
    // The length counts its own two bytes; less than 2 would wrap the payload size. A length of 17
    // means 15 payload bytes and a step of 19 to the next marker.
    if (length < 2 || at + 2 + length > file.size()) return m;
    const std::span<const std::uint8_t> payload = file.subspan(at + 4, length - 2);
    // C4, C8 and CC lie in the frame header range but are not frame headers (C4 holds Huffman
    // tables).
    const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (isFrame && !payload.empty()) {
      frame = true;
      m.precision = payload[0];
      m.lossless = marker == 0xC3 || marker == 0xC7 || marker == 0xCB || marker == 0xCF;
    } else if (marker == 0xE1 && m.orientation == 1) {
      m.orientation = exifOrientation(payload);
    }
    at += 2 + length;
  }
  m.sane = frame;
  return m;
}

// Owns the decompressor, so each early return in decodeJpeg frees it.
struct Handle {
  tjhandle h = tjInitDecompress();
  ~Handle() {
    if (h) tjDestroy(h);
  }
};

}  // namespace

int jpegOrientation(std::span<const std::uint8_t> file) { return readMarkers(file).orientation; }

Decoded decodeJpeg(std::span<const std::uint8_t> file, const Limits& limits) {
  Decoded out;
  const Markers markers = readMarkers(file);
  if (!markers.sane) return Decoded::refused(Fault::Damaged);
  // Tested before lossless, so a 12-bit lossless file is reported as too deep rather than damaged.
  if (markers.precision > 8) return Decoded::refused(Fault::DeepColour);
  if (markers.lossless) return Decoded::refused(Fault::Damaged);

  Handle handle;
  if (!handle.h) return Decoded::refused(Fault::Damaged);
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(handle.h, file.data(), static_cast<unsigned long>(file.size()), &width, &height,
                          &subsampling, &colourspace) != 0 ||
      width <= 0 || height <= 0)
    return Decoded::refused(Fault::Damaged);
  if (colourspace == TJCS_CMYK || colourspace == TJCS_YCCK) return Decoded::refused(Fault::Cmyk);
  if (static_cast<std::uint32_t>(width) > limits.maxSide || static_cast<std::uint32_t>(height) > limits.maxSide ||
      std::uint64_t(width) * std::uint64_t(height) > limits.maxPixels)
    return Decoded::refused(Fault::TooManyPixels);

  // The largest of 1, 1/2, 1/4, 1/8 that fits the decoded budget.
  int scaledWidth = width, scaledHeight = height;
  // With the default limits, 6000 x 4000 is 24,000,000 pixels, over the budget of 16,777,216; one
  // halving gives 3000 x 2000 and the loop stops. TJSCALED rounds up, so a side of 4001 becomes
  // 2001.
  for (int divisor = 1; divisor <= 8; divisor *= 2) {
    const tjscalingfactor factor{1, divisor};
    scaledWidth = TJSCALED(width, factor);
    scaledHeight = TJSCALED(height, factor);
    if (std::uint64_t(scaledWidth) * std::uint64_t(scaledHeight) <= limits.maxDecodedPixels) break;
  }
  // If even 1/8 was too large, the loop ended without a fit and its last size is still here.
  if (std::uint64_t(scaledWidth) * std::uint64_t(scaledHeight) > limits.maxDecodedPixels) return Decoded::refused(Fault::TooManyPixels);

  out.rgba.resize(std::size_t(scaledWidth) * std::size_t(scaledHeight) * 4);
  // The pitch of 0 means tightly packed rows, matching the buffer's size. Stopping on warnings
  // makes a truncated scan fail, and the scan limit bounds the work a progressive file can demand.
  if (tjDecompress2(handle.h, file.data(), static_cast<unsigned long>(file.size()), out.rgba.data(), scaledWidth, 0,
                    scaledHeight, TJPF_RGBA, TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
    return Decoded::refused(Fault::Damaged);
  out.width = scaledWidth;
  out.height = scaledHeight;
  // Needed for orientation 1 too: the rows come out top first and orient also flips them. It reads
  // width and height, so they are set before it.
  orient(out, markers.orientation);
  return out;
}

}  // namespace pel::picture::detail
