// Pictures the player brings in: PNG and JPEG made here with the codecs, then
// bent into every kind of bad input the importer must refuse by name.
#include "platform/render/picture_decode.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "platform/render/png_codec.h"
#include "support/temp_folder.h"

namespace pel::picture {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A w x h picture, bottom row first: red rises to the right, green upwards.
Bytes gradient(int w, int h) {
  Bytes rgba(std::size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1));
      p[2] = 40;
      p[3] = 255;
    }
  return rgba;
}

Bytes pngFile(int w, int h) { return png::encodeRgba8(gradient(w, h), w, h); }

// A JPEG of the gradient (top row first, as JPEG holds it), or of CMYK pixels.
Bytes jpegFile(int w, int h, int pixelFormat = TJPF_RGBA) {
  Bytes source;
  const Bytes rgba = gradient(w, h);
  for (int y = h - 1; y >= 0; --y) source.insert(source.end(), rgba.begin() + y * w * 4, rgba.begin() + (y + 1) * w * 4);
  tjhandle handle = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int ok = tjCompress2(handle, source.data(), w, 0, h, pixelFormat, &out, &size, TJSAMP_444, 95, 0);
  Bytes file;
  if (ok == 0) file.assign(out, out + size);
  tjFree(out);
  tjDestroy(handle);
  return file;
}

// The offset of the first segment with `marker` (0xC0 for the frame header).
std::size_t segment(const Bytes& jpeg, std::uint8_t marker) {
  for (std::size_t at = 2; at + 4 < jpeg.size();) {
    if (jpeg[at + 1] == marker) return at;
    at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]);
  }
  return 0;
}

// The JPEG with an EXIF APP1 segment (big-endian TIFF) naming `orientation`.
Bytes withOrientation(Bytes jpeg, int orientation) {
  const std::uint8_t app1[] = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                               0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, static_cast<std::uint8_t>(orientation), 0, 0,
                               0, 0, 0, 0};
  jpeg.insert(jpeg.begin() + 2, std::begin(app1), std::end(app1));
  return jpeg;
}

// The PNG with a chunk of `type` (no data; its checksum is not looked at
// before the refusal) put in right after the header.
Bytes withChunk(Bytes file, const char* type) {
  std::uint8_t chunk[12] = {0, 0, 0, 0};
  std::memcpy(chunk + 4, type, 4);
  file.insert(file.begin() + 33, std::begin(chunk), std::end(chunk));
  return file;
}

void put32(Bytes& file, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// The colour at (x, y) from the top-left of a decoded picture.
std::array<int, 3> topLeftPixel(const Decoded& d, int x, int y) {
  const std::uint8_t* p = &d.rgba[(std::size_t(d.height - 1 - y) * d.width + x) * 4];
  return {p[0], p[1], p[2]};
}

TEST(PictureDecode, ReadsPngAndJpegTheRightWayUp) {
  for (const auto& [name, file] : {std::pair{"png", pngFile(30, 20)}, std::pair{"jpeg", jpegFile(30, 20)}}) {
    SCOPED_TRACE(name);
    const Decoded d = decode(file);
    ASSERT_TRUE(d.ok()) << faultText(d.fault);
    EXPECT_EQ(d.width, 30);
    EXPECT_EQ(d.height, 20);
    ASSERT_EQ(d.rgba.size(), 30u * 20u * 4u);
    // Top-left is black-ish red and green; bottom-right is full red, no green.
    const auto topLeft = topLeftPixel(d, 0, 0);
    const auto bottomRight = topLeftPixel(d, 29, 19);
    EXPECT_LT(topLeft[0], 20);
    EXPECT_GT(topLeft[1], 235);
    EXPECT_GT(bottomRight[0], 235);
    EXPECT_LT(bottomRight[1], 20);
  }
}

TEST(PictureDecode, RefusesBadInputByName) {
  const Bytes png = pngFile(16, 12);
  const Bytes jpeg = jpegFile(16, 12);

  Bytes pngBomb = png;
  put32(pngBomb, 16, 30000);
  put32(pngBomb, 20, 30000);
  Bytes jpegBomb = jpeg;
  const std::size_t sof = segment(jpegBomb, 0xC0);
  ASSERT_NE(sof, 0u);
  jpegBomb[sof + 5] = 30000 >> 8, jpegBomb[sof + 6] = 30000 & 255;  // height
  jpegBomb[sof + 7] = 30000 >> 8, jpegBomb[sof + 8] = 30000 & 255;  // width
  Bytes png16 = png;
  png16[24] = 16;
  Bytes jpeg12 = jpeg;
  jpeg12[sof + 4] = 12;
  Bytes pngCorrupt = png;
  pngCorrupt[pngCorrupt.size() / 2] ^= 0x5A;
  const std::string text = "just some words, not a picture";

  const struct {
    const char* name;
    Bytes file;
    Fault fault;
  } cases[] = {
      {"empty", {}, Fault::NotAPicture},
      {"text", Bytes(text.begin(), text.end()), Fault::NotAPicture},
      {"gif signature", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, Fault::NotAPicture},
      {"png cut short", Bytes(png.begin(), png.begin() + png.size() / 2), Fault::Damaged},
      {"png cut inside its header", Bytes(png.begin(), png.begin() + 20), Fault::Damaged},
      {"png with a flipped byte", pngCorrupt, Fault::Damaged},
      {"jpeg cut short", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3), Fault::Damaged},
      {"jpeg signature only", {0xFF, 0xD8, 0xFF, 0xE0}, Fault::Damaged},
      {"png bomb 30000 x 30000", pngBomb, Fault::TooManyPixels},
      {"jpeg bomb 30000 x 30000", jpegBomb, Fault::TooManyPixels},
      {"animated png", withChunk(png, "acTL"), Fault::Animated},
      {"16-bit png", png16, Fault::DeepColour},
      {"12-bit jpeg", jpeg12, Fault::DeepColour},
      {"cmyk jpeg", jpegFile(16, 12, TJPF_CMYK), Fault::Cmyk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = decode(c.file);
    EXPECT_EQ(d.fault, c.fault);
    EXPECT_TRUE(d.rgba.empty());
    EXPECT_STRNE(faultText(d.fault), "");
  }
}

TEST(PictureDecode, PixelBudgetScalesJpegAndRefusesPng) {
  Limits small;
  small.maxDecodedPixels = 100;
  const Decoded jpeg = decode(jpegFile(40, 40), small);
  ASSERT_TRUE(jpeg.ok());
  EXPECT_EQ(jpeg.width, 10);  // 1/4 is the largest scale within 100 pixels
  EXPECT_EQ(jpeg.height, 10);
  EXPECT_EQ(decode(pngFile(40, 40), small).fault, Fault::TooManyPixels);
}

TEST(PictureDecode, TurnsJpegAsItsOrientationSays) {
  // A 30 x 20 picture whose top-left is green and top-right yellow, as stored.
  const struct {
    int orientation;
    int width, height;
    // Where the stored top-left (no red, full green) lands, from the top-left.
    int x, y;
  } cases[] = {
      {1, 30, 20, 0, 0},  {2, 30, 20, 29, 0}, {3, 30, 20, 29, 19}, {4, 30, 20, 0, 19},
      {5, 20, 30, 0, 0},  {6, 20, 30, 19, 0}, {7, 20, 30, 19, 29}, {8, 20, 30, 0, 29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    const Decoded d = decode(withOrientation(jpegFile(30, 20), c.orientation));
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    const auto p = topLeftPixel(d, c.x, c.y);
    EXPECT_LT(p[0], 20);
    EXPECT_GT(p[1], 235);
  }
}

TEST(PictureDecode, FileSizeIsCheckedBeforeReading) {
  test::TempFolder folder;
  const std::string big = folder.file("big.png");
  {
    std::ofstream out(big, std::ios::binary);
    const Bytes png = pngFile(8, 8);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  ASSERT_EQ(::truncate(big.c_str(), 51ll * 1024 * 1024), 0);  // sparse: nothing is written
  EXPECT_EQ(decodeFile(big).fault, Fault::FileTooLarge);
  EXPECT_EQ(decodeFile(folder.file("missing.jpg")).fault, Fault::Unreadable);
  EXPECT_EQ(decodeFile(folder.path()).fault, Fault::Unreadable);

  Limits tiny;
  tiny.maxFileBytes = 10;
  EXPECT_EQ(decode(pngFile(8, 8), tiny).fault, Fault::FileTooLarge);
}

}  // namespace
}  // namespace pel::picture
