// PNG encode and decode of readable textures: exact round trips, files that
// another decoder reads as 8-bit RGBA the right way up, and broken input
// that fails cleanly.
#include <gtest/gtest.h>

#include <spng.h>
#include <sys/resource.h>
#include <zlib.h>

#include "platform/log/log.h"
#include "platform/render/png.h"
#include "platform/render/png_codec.h"
#include "platform/render/png_log.h"
#include "support/gl_fixture.h"

#include "png_broken_files.h"

namespace {

namespace png_log = pel::png_log;

class PngTest : public pel::test::GlTest {
 protected:
  // A 7 x 5 picture in which every byte differs from its neighbours,
  // including colour under zero alpha.
  static std::shared_ptr<pel::ReadableTexture> picture() {
    auto t = pel::ReadableTexture::create(7, 5);
    std::vector<std::uint8_t> bytes(7 * 5 * 4);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    bytes[3] = 0;  // pixel (0, 0): colour kept under alpha 0
    // EXPECT rather than ASSERT, because gtest's fatal checks return from the function without a
    // value and so cannot stand in one that returns a texture.
    EXPECT_TRUE(t->setRgba8(bytes));
    t->apply();
    return t;
  }
};

TEST_F(PngTest, RoundTripIsExact) {
  auto original = picture();
  const std::vector<std::uint8_t> file = pel::png::encode(*original);
  ASSERT_FALSE(file.empty());
  auto decoded = pel::png::decodeTexture(file);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->width(), 7);
  EXPECT_EQ(decoded->height(), 5);
  EXPECT_EQ(decoded->rgba8(), original->rgba8());
  EXPECT_TRUE(decoded->valid());
}

TEST_F(PngTest, FileIsStandardEightBitRgbaWithTheTopRowFirst) {
  auto original = picture();
  const std::vector<std::uint8_t> file = pel::png::encode(*original);
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, file.data(), file.size());
  spng_ihdr ihdr{};
  ASSERT_EQ(spng_get_ihdr(ctx, &ihdr), 0);
  EXPECT_EQ(ihdr.bit_depth, 8);
  EXPECT_EQ(ihdr.color_type, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
  std::vector<std::uint8_t> topFirst(7 * 5 * 4);
  ASSERT_EQ(spng_decode_image(ctx, topFirst.data(), topFirst.size(), SPNG_FMT_RGBA8, 0), 0);
  spng_ctx_free(ctx);
  const std::vector<std::uint8_t> bottomFirst = original->rgba8();
  // A row is 7 x 4 = 28 bytes. File row y must equal texture row 4 - y, so file row 0 is the
  // texture's last row.
  for (int y = 0; y < 5; ++y)
    EXPECT_TRUE(std::equal(&topFirst[y * 28], &topFirst[y * 28 + 28], &bottomFirst[(4 - y) * 28])) << y;
}

TEST_F(PngTest, HalfFloatTextureIsWrittenAsEightBit) {
  auto half = pel::ReadableTexture::create(2, 1, pel::TextureFormat::RGBAHalf);
  // Each channel is clamped to 0..1, scaled by 255 and rounded: 0.5 gives 127.5, so 128; 1.5 gives
  // 255; -1 gives 0. In the second pixel 0.25 gives 63.75, so 64, and its colour staying 64 under
  // alpha 64 shows that colour is not multiplied by alpha.
  half->setPixel(0, 0, glm::vec4(0.5f, 1.5f, -1.0f, 1.0f));
  half->setPixel(1, 0, glm::vec4(0.25f));
  auto decoded = pel::png::decodeTexture(pel::png::encode(*half));
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->rgba8(), (std::vector<std::uint8_t>{128, 255, 0, 255, 64, 64, 64, 64}));
}

TEST_F(PngTest, DecodeIntoKeepsTheFormatAndTakesThePictureSize) {
  // The starting size differs from 7 x 5, so the target must really take the picture's size.
  auto half = pel::ReadableTexture::create(800, 800, pel::TextureFormat::RGBAHalf);
  ASSERT_TRUE(pel::png::decodeInto(pel::png::encode(*picture()), *half));
  EXPECT_EQ(half->format(), pel::TextureFormat::RGBAHalf);
  EXPECT_EQ(half->width(), 7);
  // Half floats keep 11 significant bits, enough for every value v / 255 to round back to the same
  // byte, so equality can be exact here.
  EXPECT_EQ(half->rgba8(), picture()->rgba8());
}

TEST_F(PngTest, BrokenInputIsFalseWithOneErrorLineAndTheTextureUntouched) {
  for (const auto& c : pel::test::brokenPngFiles(pel::png::encode(*picture()))) {
    auto target = pel::ReadableTexture::create(3, 2);
    // A marked pixel shows whether a failed decode cleared or replaced the target's contents.
    target->setPixel(1, 1, glm::vec4(1));
    pel::LogCapture log;
    EXPECT_FALSE(pel::png::decodeInto(c.data, *target)) << c.name;
    EXPECT_EQ(pel::png::decodeTexture(c.data), nullptr) << c.name;
    // Both decodeInto and decodeTexture ran under this one capture, so the error is expected
    // twice, once from each.
    EXPECT_EQ(log.errorCodes(), (std::vector<pel::LogCode>{c.error, c.error})) << c.name;
    EXPECT_EQ(target->width(), 3) << c.name;
    EXPECT_EQ(target->getPixel(1, 1), glm::vec4(1)) << c.name;
  }
}

TEST_F(PngTest, EncodeRefusesPixelsThatDoNotMatchTheSize) {
  pel::LogCapture log;
  // 2 x 2 RGBA needs 16 bytes, so 15 is one short.
  EXPECT_TRUE(pel::png::encodeRgba8(std::vector<std::uint8_t>(15), 2, 2).empty());
  EXPECT_TRUE(pel::png::encodeRgba8({}, 0, 0).empty());
  EXPECT_EQ(log.errorCount(png_log::kEncodeSizeMismatch), 2);
}

// A valid 1-bit grey PNG of width x height black pixels, built by hand: a
// picture that deflates to almost nothing however large it claims to be.
std::vector<std::uint8_t> oneBitPng(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto put32 = [&file](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  // Appends length, type, body and checksum. The length counts the body only, while the checksum
  // covers type and body but not the length, so `start` is taken after the length is written. The
  // type must have four characters.
  auto chunk = [&](const char* type, const std::vector<std::uint8_t>& body) {
    put32(static_cast<std::uint32_t>(body.size()));
    const std::size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), body.begin(), body.end());
    put32(static_cast<std::uint32_t>(crc32(0, &file[start], static_cast<uInt>(file.size() - start))));
  };
  std::vector<std::uint8_t> header;
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<std::uint8_t>(v >> shift));
  header.insert(header.end(), {1, 0, 0, 0, 0});  // 1 bit, grey, deflate, no filter, not interlaced
  chunk("IHDR", header);
  // Each row is a filter byte (0, none) and its bits rounded up to whole bytes: 100 pixels take 1
  // + 13 = 14 bytes. In 1-bit grey a zero bit is black.
  const std::vector<std::uint8_t> rows(static_cast<std::size_t>(height) * (1 + (width + 7) / 8), 0);
  // `size` goes into compress2 as the room available and comes back as the bytes used, hence the
  // resize before the chunk is written.
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::vector<std::uint8_t> packed(size);
  EXPECT_EQ(compress2(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 9), Z_OK);
  packed.resize(size);
  chunk("IDAT", packed);
  chunk("IEND", {});
  return file;
}

long peakKilobytes() {
  // On Linux ru_maxrss is the process's highest resident size so far, in kilobytes. It never
  // falls, so a buffer already freed still shows.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(PngLimits, APictureBeyondTheCallersLimitsIsRefusedBeforeItsPixelsAreAllocated) {
  const std::vector<std::uint8_t> huge = oneBitPng(16384, 16384);  // about 33 KB for 1 GiB of RGBA
  EXPECT_LT(huge.size(), 40'000u);
  const std::vector<std::uint8_t> small = oneBitPng(100, 60);
  const struct {
    const char* name;
    // A reference, so the large file is not copied; both vectors must outlive the table.
    const std::vector<std::uint8_t>& file;
    // Width, height and total pixels. The small picture has 100 x 60 = 6000, and each of its
    // refused cases lowers just one limit by one.
    pel::png::DecodeLimits limits;
    bool decodes;
  } cases[] = {
      {"16384 x 16384 under the default limits", huge, {}, false},
      {"at the limits", small, {100, 60, 6000}, true},
      {"one column too wide", small, {99, 60, 6000}, false},
      {"one row too high", small, {100, 59, 6000}, false},
      {"too many pixels in all", small, {100, 60, 5999}, false},
  };
  // Taken after the files are built, since the unpacked rows of the huge one alone take about 32
  // MiB and would count against the 64 MiB allowed below. Decoding that picture to RGBA would take
  // 1 GiB.
  const long before = peakKilobytes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pel::LogCapture log;
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    EXPECT_EQ(pel::png::decodeRgba8(c.file, rgba, width, height, c.limits), c.decodes);
    if (c.decodes) {
      EXPECT_EQ(width, 100);
      EXPECT_EQ(rgba.size(), 100u * 60u * 4u);
    } else {
      EXPECT_EQ(log.errorCodes(), std::vector<pel::LogCode>{png_log::kDecodeTooLarge});
      EXPECT_TRUE(rgba.empty());
    }
  }
  EXPECT_LT(peakKilobytes() - before, 64 * 1024) << "the refused picture was allocated";
}

TEST(PngLimits, AHeaderPromisingMoreThanTheDataCanHoldIsRefusedWithinTheLimits) {
  // The data holds 64 rows of 9 bytes, 576 in all, while 16000 rows would need 144,000.
  std::vector<std::uint8_t> file = oneBitPng(64, 64);
  // Claim 16000 rows in the header, keeping its checksum right.
  file[20] = 0, file[21] = 0, file[22] = 16000 >> 8, file[23] = 16000 & 0xFF;
  // The checksum covers the 4 type bytes at offset 12 and the 13 header bytes after them, and is
  // stored at offset 29. Left stale, it could get the file refused for the wrong reason.
  const uLong crc = crc32(0, &file[12], 17);
  for (int i = 0; i < 4; ++i) file[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  pel::LogCapture log;
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  // 64 x 16000 is 1,024,000 pixels, well within these limits, so the refusal must come from the
  // lack of data and carry its own error code.
  EXPECT_FALSE(pel::png::decodeRgba8(file, rgba, width, height, {16384, 16384, 1ull << 30}));
  EXPECT_EQ(log.errorCodes(), std::vector<pel::LogCode>{png_log::kDecodeTooShort});
}

}  // namespace
