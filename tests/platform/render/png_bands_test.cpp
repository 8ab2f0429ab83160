// Banded PNG files: exact round trips at any band count and size, read the
// same by a standard decoder, each row's filter chosen by its runs, and
// damage anywhere either refused or read correctly, never read wrong.
#include "platform/render/png_bands.h"

#include <gtest/gtest.h>

#include <spng.h>

#include <cmath>
#include <string_view>

#include <zlib.h>

#include "platform/log/log.h"
#include "platform/render/png_codec.h"
#include "platform/render/png_log.h"

namespace {

// A mask-like picture: soft strokes over zero, grey in every channel, plus a
// little colour so each channel is checked.
std::vector<std::uint8_t> maskPicture(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> rgba(std::size_t{w} * h * 4, 0);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      // The distance in rows from a sine curve around mid-height: for h = 200 the curve swings
      // between rows 20 and 180.
      const float d = std::abs(std::sin(static_cast<float>(x) * 0.05f) * static_cast<float>(h) * 0.4f +
                               static_cast<float>(h) * 0.5f - static_cast<float>(y));
      // The value drops by 20 per row of distance and reaches zero 12.75 rows from the curve,
      // which gives the soft edge.
      const auto v = static_cast<std::uint8_t>(std::clamp(255.0f - d * 20.0f, 0.0f, 255.0f));
      std::uint8_t* p = &rgba[(std::size_t{y} * w + x) * 4];
      p[0] = p[1] = p[3] = v;
      // Mixing in the position keeps blue from following the other channels; where v is 0 it is
      // the low byte of x * 7 + y.
      p[2] = static_cast<std::uint8_t>(v ^ (x * 7 + y));
    }
  return rgba;
}

// What a standard decoder makes of the file, bottom row first.
std::vector<std::uint8_t> standardDecode(const std::vector<std::uint8_t>& file, std::uint32_t w, std::uint32_t h) {
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, file.data(), file.size());
  std::vector<std::uint8_t> top(std::size_t{w} * h * 4);
  const int result = spng_decode_image(ctx, top.data(), top.size(), SPNG_FMT_RGBA8, 0);
  spng_ctx_free(ctx);
  // An empty result cannot equal a picture, so a failed decode fails the caller's comparison.
  if (result != 0) return {};
  std::vector<std::uint8_t> bottom(top.size());
  const std::size_t stride = std::size_t{w} * 4;
  // PNG stores the top row first, while the pictures here start at the bottom; with h = 5, decoded
  // row 0 goes to row 4.
  for (std::uint32_t y = 0; y < h; ++y) std::copy_n(&top[y * stride], stride, &bottom[(h - 1 - y) * stride]);
  return bottom;
}

TEST(PngBands, RoundTripsExactlyAndReadsTheSameInAStandardDecoder) {
  const struct {
    std::uint32_t w, h;
  } sizes[] = {{1, 1}, {7, 5}, {33, 64}, {300, 257}, {512, 512}};
  for (const auto& size : sizes) {
    const std::vector<std::uint8_t> picture = maskPicture(size.w, size.h);
    // Together with the sizes this covers more bands than rows, such as 8 bands for the single row
    // of 1 x 1, and a count of 0.
    for (unsigned bands : {0u, 1u, 3u, 8u}) {
      SCOPED_TRACE(testing::Message() << size.w << " x " << size.h << ", bands " << bands);
      const std::vector<std::uint8_t> file = pel::png::writeBands(picture, size.w, size.h, bands);
      ASSERT_FALSE(file.empty());
      const auto header = pel::png::bandedHeader(file);
      ASSERT_TRUE(header.has_value());
      EXPECT_EQ(header->width, size.w);
      EXPECT_EQ(header->height, size.h);
      std::vector<std::uint8_t> decoded;
      ASSERT_TRUE(pel::png::readBands(file, decoded));
      EXPECT_EQ(decoded, picture);
      // The second decoder keeps writeBands and readBands from merely agreeing with each other on
      // a format that is not PNG.
      EXPECT_EQ(standardDecode(file, size.w, size.h), picture);
    }
  }
}

// The row filter types of a file, top row first, from its inflated image data.
std::vector<int> rowFilters(const std::vector<std::uint8_t>& file, std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> stream;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = (std::uint32_t{file[at]} << 24) | (std::uint32_t{file[at + 1]} << 16) |
                                 (std::uint32_t{file[at + 2]} << 8) | file[at + 3];
    if (std::string_view(reinterpret_cast<const char*>(&file[at + 4]), 4) == "IDAT")
      stream.insert(stream.end(), &file[at + 8], &file[at + 8] + length);
    at += 12 + std::size_t{length};
  }
  const std::size_t rowBytes = std::size_t{w} * 4 + 1;
  std::vector<std::uint8_t> filtered(rowBytes * h);
  uLongf size = static_cast<uLongf>(filtered.size());
  if (uncompress(filtered.data(), &size, stream.data(), static_cast<uLong>(stream.size())) != Z_OK ||
      size != filtered.size())
    return {};
  std::vector<int> types;
  for (std::uint32_t y = 0; y < h; ++y) types.push_back(filtered[y * rowBytes]);
  return types;
}

// Each row is written unfiltered or "up", whichever leaves fewer runs: rows of
// flat stretches (a mask's strokes and their rims as they stand) unfiltered,
// rows that repeat the row above plus a constant "up"; both read back exactly.
TEST(PngBands, EachRowTakesTheFilterThatLeavesFewerRuns) {
  constexpr std::uint32_t w = 64, h = 64;
  std::vector<std::uint8_t> picture(std::size_t{w} * h * 4);
  for (std::uint32_t y = 0; y < h; ++y) {  // y counts from the bottom row up
    const bool runs = y >= h / 2;          // the file's top half
    for (std::uint32_t x = 0; x < w; ++x) {
      const auto v = static_cast<std::uint8_t>(runs ? (x + y) / 16 * 60 : (x * 37) % 251 + y);
      std::uint8_t* p = &picture[(std::size_t{y} * w + x) * 4];
      p[0] = p[1] = p[2] = p[3] = v;
    }
  }
  const std::vector<std::uint8_t> file = pel::png::writeBands(picture, w, h, 1);
  const std::vector<int> filters = rowFilters(file, w, h);
  ASSERT_EQ(filters.size(), h);
  EXPECT_EQ(filters[0], 0);  // a band's first row has no row above it
  for (std::uint32_t row = 1; row < h; ++row) {
    if (row == h / 2) continue;  // the seam: its row above is of the other kind
    EXPECT_EQ(filters[row], row < h / 2 ? 0 : 2) << "file row " << row;
  }
  std::vector<std::uint8_t> decoded;
  ASSERT_TRUE(pel::png::readBands(file, decoded));
  EXPECT_EQ(decoded, picture);
  EXPECT_EQ(standardDecode(file, w, h), picture);
}

TEST(PngBands, OtherEncodersFilesTakeTheGeneralWay) {
  const std::vector<std::uint8_t> picture = maskPicture(64, 64);
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  // With this option spng allocates the output itself, and spng_get_png_buffer hands it to the
  // caller, hence the free below.
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = ihdr.height = 64;
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx, &ihdr);
  ASSERT_EQ(spng_encode_image(ctx, picture.data(), picture.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), 0);
  std::size_t length = 0;
  int error = 0;
  auto* data = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &length, &error));
  const std::vector<std::uint8_t> file(data, data + length);
  free(data);
  spng_ctx_free(ctx);
  // No banded header is found in a file from another encoder, yet decodeRgba8 must still read it.
  EXPECT_FALSE(pel::png::bandedHeader(file).has_value());
  std::vector<std::uint8_t> decoded;
  int w = 0, h = 0;
  // The comparison below covers one row, 64 * 4 = 256 bytes: the first decoded row must be the
  // last one given to spng.
  ASSERT_TRUE(pel::png::decodeRgba8(file, decoded, w, h));
  EXPECT_EQ(w, 64);
  // spng took the rows top first; the codec hands them back bottom first.
  EXPECT_TRUE(std::equal(decoded.begin(), decoded.begin() + 256, picture.end() - 256));
}

TEST(PngBands, DamageAnywhereIsRefusedOrReadCorrectlyNeverReadWrong) {
  const std::vector<std::uint8_t> picture = maskPicture(96, 200);
  const std::vector<std::uint8_t> good = pel::png::writeBands(picture, 96, 200, 4);
  int refused = 0;
  // Starts after the eight signature bytes. The step of 7 samples the rest of the file instead of
  // trying each byte.
  for (std::size_t at = 8; at < good.size(); at += 7) {
    for (std::uint8_t flip : {0x01, 0x80}) {
      std::vector<std::uint8_t> bad = good;
      bad[at] ^= flip;
      std::vector<std::uint8_t> decoded;
      int w = 0, h = 0;
      pel::LogCapture log;
      if (pel::png::decodeRgba8(bad, decoded, w, h)) {
        // Accepting a damaged file is allowed only if the pixels come out unchanged.
        EXPECT_EQ(decoded, picture) << "byte " << at;
      } else {
        ASSERT_EQ(log.errorCount(), 1) << "byte " << at;
        EXPECT_EQ(log.lines()[0].code.module, pel::png_log::kModule) << "byte " << at;
        ++refused;
      }
    }
  }
  // Guards against a test that checks nothing: had writeBands returned an empty file, the loop
  // would not have run at all.
  EXPECT_GT(refused, 0);
}

}  // namespace
