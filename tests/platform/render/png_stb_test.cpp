// The browser build's PNG codec (stb, render/web/png_codec_stb.cpp), built
// on the desktop and checked against libspng as a second decoder: exact
// round trips, standard files of every colour type, and broken input that
// fails cleanly with the outputs untouched.
#include <gtest/gtest.h>

#include <spng.h>

#include <cstdint>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/png_codec.h"
#include "platform/render/png_log.h"

#include "png_broken_files.h"

namespace {

namespace png_log = pel::png_log;

// A 7 x 5 RGBA picture in which every byte differs from its neighbours,
// including colour under zero alpha.
std::vector<std::uint8_t> picture() {
  std::vector<std::uint8_t> bytes(7 * 5 * 4);
  // Values wrap at 256, and as 37 is odd none repeats within the 140 bytes: byte 6 is 233, byte 7
  // is 270, kept as 14. A swapped channel, pixel or row therefore shows.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  // This is the first pixel's alpha. Its colour 11, 48, 85 must survive, which a codec that
  // multiplied colour by alpha would lose.
  bytes[3] = 0;
  return bytes;
}

// spng's decode as 8-bit RGBA, top row first.
std::vector<std::uint8_t> spngDecode(const std::vector<std::uint8_t>& file, spng_ihdr& ihdr) {
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, file.data(), file.size());
  spng_get_ihdr(ctx, &ihdr);
  size_t size = 0;
  spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
  std::vector<std::uint8_t> out(size);
  // SPNG_DECODE_TRNS turns a palette file's tRNS entries into alpha; without it those pixels would
  // come out opaque. A failed decode is recorded, yet the buffer is still returned.
  EXPECT_EQ(spng_decode_image(ctx, out.data(), out.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS), 0);
  spng_ctx_free(ctx);
  return out;
}

std::vector<std::uint8_t> flipRows(const std::vector<std::uint8_t>& rgba, int width, int height) {
  std::vector<std::uint8_t> out(rgba.size());
  const size_t stride = static_cast<size_t>(width) * 4;
  // Row y comes from row height - 1 - y: of 5 rows the first and last swap and row 2 stays.
  // Flipping twice restores the input, so this serves both directions.
  for (int y = 0; y < height; ++y)
    std::copy_n(&rgba[static_cast<size_t>(height - 1 - y) * stride], stride, &out[static_cast<size_t>(y) * stride]);
  return out;
}

TEST(PngStb, RoundTripIsExactAndSpngReadsTheTopRowFirst) {
  const std::vector<std::uint8_t> original = picture();
  const std::vector<std::uint8_t> file = pel::png::encodeRgba8(original, 7, 5);
  ASSERT_FALSE(file.empty());
  std::vector<std::uint8_t> decoded;
  int w = 0, h = 0;
  ASSERT_TRUE(pel::png::decodeRgba8(file, decoded, w, h));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(decoded, original);

  // A round trip alone would also pass if encoder and decoder shared the same wrong row order, so
  // a second decoder reads the file too.
  spng_ihdr ihdr{};
  const std::vector<std::uint8_t> topFirst = spngDecode(file, ihdr);
  EXPECT_EQ(ihdr.bit_depth, 8);
  EXPECT_EQ(ihdr.color_type, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
  EXPECT_EQ(topFirst, flipRows(original, 7, 5));
}

// A 6 x 4 file of the given format written by spng, its samples a pattern.
std::vector<std::uint8_t> spngFile(std::uint8_t colourType, std::uint8_t depth, bool interlaced, bool palette) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = 6;
  ihdr.height = 4;
  ihdr.bit_depth = depth;
  ihdr.color_type = colourType;
  // Adam7's third pass starts at row 4, so in a picture 4 rows high it holds no pixels and the
  // interlaced case covers an empty pass.
  ihdr.interlace_method = interlaced ? SPNG_INTERLACE_ADAM7 : SPNG_INTERLACE_NONE;
  spng_set_ihdr(ctx, &ihdr);
  int channels = 1;
  if (colourType == SPNG_COLOR_TYPE_TRUECOLOR) channels = 3;
  if (colourType == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA) channels = 2;
  if (colourType == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA) channels = 4;
  if (palette) {
    spng_plte plte{};
    plte.n_entries = 24;
    // One entry for each of the 24 pixels; the last is 230, 39, 69, so no channel leaves the byte
    // range.
    for (unsigned i = 0; i < 24; ++i) plte.entries[i] = {static_cast<std::uint8_t>(i * 10), static_cast<std::uint8_t>(200 - i * 7), static_cast<std::uint8_t>(i * 3), 0};
    spng_set_plte(ctx, &plte);
    spng_trns trns{};
    // Entries 0 to 4 get alpha 0, 50, 100, 150 and 200; PNG treats entries beyond this list as
    // opaque.
    trns.n_type3_entries = 5;
    for (unsigned i = 0; i < 5; ++i) trns.type3_alpha[i] = static_cast<std::uint8_t>(i * 50);
    spng_set_trns(ctx, &trns);
  }
  // Whole-byte depths only: 8 gives 1 and 16 gives 2, but a depth below 8 would give 0 and no
  // samples.
  const size_t bytesPerSample = depth / 8;
  std::vector<std::uint8_t> samples(6 * 4 * static_cast<size_t>(channels) * bytesPerSample);
  // Palette samples are indices and must stay below 24; the others may take any byte value.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(palette ? i % 24 : i * 29 + 3);
  EXPECT_EQ(spng_encode_image(ctx, samples.data(), samples.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), 0);
  size_t size = 0;
  int error = 0;
  auto* buffer = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &size, &error));
  std::vector<std::uint8_t> file(buffer, buffer + size);
  // spng hands the buffer over to the caller, so it is freed here, after the copy.
  free(buffer);
  spng_ctx_free(ctx);
  return file;
}

TEST(PngStb, StandardFilesDecodeAsSpngDecodesThem) {
  const struct {
    const char* name;
    std::uint8_t colourType, depth;
    bool interlaced, palette;
  } cases[] = {
      {"grey", SPNG_COLOR_TYPE_GRAYSCALE, 8, false, false},
      {"grey and alpha", SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 8, false, false},
      {"RGB", SPNG_COLOR_TYPE_TRUECOLOR, 8, false, false},
      {"RGBA 16-bit", SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 16, false, false},
      {"palette with transparency", SPNG_COLOR_TYPE_INDEXED, 8, false, true},
      {"interlaced RGB", SPNG_COLOR_TYPE_TRUECOLOR, 8, true, false},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> file = spngFile(c.colourType, c.depth, c.interlaced, c.palette);
    ASSERT_FALSE(file.empty()) << c.name;
    spng_ihdr ihdr{};
    const std::vector<std::uint8_t> expected = spngDecode(file, ihdr);
    std::vector<std::uint8_t> decoded;
    int w = 0, h = 0;
    ASSERT_TRUE(pel::png::decodeRgba8(file, decoded, w, h)) << c.name;
    EXPECT_EQ(w, 6) << c.name;
    EXPECT_EQ(h, 4) << c.name;
    EXPECT_EQ(flipRows(decoded, w, h), expected) << c.name;
  }
}

TEST(PngStb, BrokenInputIsFalseWithOneErrorLineAndTheOutputsUntouched) {
  const std::vector<std::uint8_t> good = pel::png::encodeRgba8(picture(), 7, 5);
  std::vector<pel::test::BrokenPng> cases = pel::test::brokenPngFiles(good);
  // libpng's reader stops once the picture is read; stb also wants the end chunk.
  cases.push_back({"end missing", {good.begin(), good.end() - 12}, png_log::kDecodeFailed});
  for (const auto& c : cases) {
    // Recognisable starting values expose a decoder that clears or resizes its outputs before it
    // finds the fault.
    std::vector<std::uint8_t> rgba{1, 2, 3, 4};
    int w = 3, h = 2;
    pel::LogCapture log;
    EXPECT_FALSE(pel::png::decodeRgba8(c.data, rgba, w, h)) << c.name;
    // Comparing the whole list demands exactly one error; the capture is new for each file, so
    // earlier errors do not count.
    EXPECT_EQ(log.errorCodes(), std::vector<pel::LogCode>{c.error}) << c.name;
    EXPECT_EQ(rgba, (std::vector<std::uint8_t>{1, 2, 3, 4})) << c.name;
    EXPECT_EQ(w, 3) << c.name;
    EXPECT_EQ(h, 2) << c.name;
  }
}

TEST(PngStb, APictureBeyondTheCallersLimitsIsRefused) {
  const std::vector<std::uint8_t> file = pel::png::encodeRgba8(picture(), 7, 5);
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  pel::LogCapture log;
  // The limits are width, height and total pixels. The first call fails on width alone (7 > 6),
  // the second on the total alone (35 > 34).
  EXPECT_FALSE(pel::png::decodeRgba8(file, rgba, w, h, {6, 8, 64}));
  EXPECT_FALSE(pel::png::decodeRgba8(file, rgba, w, h, {8, 8, 34}));
  EXPECT_EQ(log.errorCount(png_log::kDecodeTooLarge), 2);
  // Limits are inclusive: a picture exactly at all three still decodes.
  EXPECT_TRUE(pel::png::decodeRgba8(file, rgba, w, h, {7, 5, 35}));
}

TEST(PngStb, EncodeRefusesPixelsThatDoNotMatchTheSize) {
  pel::LogCapture log;
  EXPECT_TRUE(pel::png::encodeRgba8(picture(), 7, 4).empty());
  // No bytes do match a size of 0 x 0, but an empty picture must be refused with the same error.
  EXPECT_TRUE(pel::png::encodeRgba8({}, 0, 0).empty());
  EXPECT_EQ(log.errorCount(png_log::kEncodeSizeMismatch), 2);
}

}  // namespace
