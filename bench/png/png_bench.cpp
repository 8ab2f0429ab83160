// Encoding a 1024 x 1024 mask-like RGBA8 image as PNG, and decoding it:
// libpng and libspng side by side at the zlib settings that matter, so the
// project's codec (pel::png, last) reads as a ratio against each. The
// "bytes" counter is the size of the file each setting writes.
#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>
#include <spng.h>
#include <zlib.h>

#include "mask_image.h"
#include "platform/render/png_codec.h"

namespace {
// Times PNG encoding and decoding of one shared mask image. An encode case passes its Setting to
// runEncode, which calls encodeLibpng or encodeSpng in the timed loop and reports the size of the
// last file; the project's encoder takes no Setting and has its own loop. The decode cases each
// start from a file that the project's encoder makes before timing begins. The image is stored
// bottom row first while PNG wants the top row first, so both library encoders reverse the rows.
constexpr int kSize = 1024;

// Built on the first call and then kept. Callers fetch it before their timed loop, so generating
// the picture is not measured.
const std::vector<std::uint8_t>& mask() {
  static const std::vector<std::uint8_t> image = makeMaskImage(kSize, kSize);
  return image;
}

// -1 for a level or strategy means the library's default.
// filter: -1 the library's adaptive choice, else one fixed row filter.
enum class Filter { Adaptive, None, Up };
struct Setting {
  int level;
  int strategy;
  Filter filter;
};

// libpng calls this many times per file with pieces of varying length; appending them in call
// order builds the file. The io pointer is the vector given to png_set_write_fn.
void writeToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

std::vector<std::uint8_t> encodeLibpng(const std::vector<std::uint8_t>& rgba, Setting s) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows(kSize);
  // libpng reports errors by a longjmp to this point, so it must be set before the calls below.
  // The vectors are constructed above it, so a jump back skips none of their constructors. A
  // failed encode returns an empty vector.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, writeToVector, nullptr);
  png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Zero is a real zlib level (no compression) and a real strategy (Z_DEFAULT_STRATEGY), so only
  // negative values leave the library's choice alone.
  if (s.level >= 0) png_set_compression_level(png, s.level);
  if (s.strategy >= 0) png_set_compression_strategy(png, s.strategy);
  if (s.filter != Filter::Adaptive)
    png_set_filter(png, PNG_FILTER_TYPE_BASE, s.filter == Filter::None ? PNG_FILTER_NONE : PNG_FILTER_UP);
  // Reverses the rows with pointers alone: row 0 points at stored row 1023, byte offset 1023 *
  // 4096 = 4190208, and row 1023 at offset 0. The cast is needed because libpng takes non-const
  // rows.
  for (int y = 0; y < kSize; ++y)
    rows[y] = const_cast<png_bytep>(&rgba[static_cast<std::size_t>(kSize - 1 - y) * kSize * 4]);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::uint8_t> encodeSpng(const std::vector<std::uint8_t>& rgba, Setting s) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  if (s.level >= 0) spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, s.level);
  if (s.strategy >= 0) spng_set_option(ctx, SPNG_IMG_COMPRESSION_STRATEGY, s.strategy);
  if (s.filter != Filter::Adaptive)
    spng_set_option(ctx, SPNG_FILTER_CHOICE, s.filter == Filter::None ? SPNG_DISABLE_FILTERING : SPNG_FILTER_CHOICE_UP);
  spng_ihdr ihdr{};
  ihdr.width = kSize;
  ihdr.height = kSize;
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx, &ihdr);
  // Rows go top first; the image is stored bottom first.
  std::vector<std::uint8_t> flipped(rgba.size());
  const std::size_t stride = kSize * 4;
  // libspng wants one contiguous buffer, so the rows are really copied, 4096 bytes each. This 4
  // MiB copy is inside the timed call, where encodeLibpng only fills a pointer table.
  for (int y = 0; y < kSize; ++y)
    std::memcpy(&flipped[y * stride], &rgba[(kSize - 1 - y) * stride], stride);
  std::vector<std::uint8_t> out;
  // SPNG_FMT_PNG means the pixels already have the format given in ihdr, and the length must match
  // the image's size exactly. SPNG_ENCODE_FINALIZE also writes the end of the file.
  if (spng_encode_image(ctx, flipped.data(), flipped.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0) {
    size_t length = 0;
    int error = 0;
    void* data = spng_get_png_buffer(ctx, &length, &error);
    if (data) {
      out.assign(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + length);
      // Fetching the buffer passes its ownership to the caller, so spng_ctx_free no longer
      // releases it.
      free(data);
    }
  }
  spng_ctx_free(ctx);
  return out;
}

template <class Encode>
void runEncode(benchmark::State& state, Encode encode, Setting s) {
  const auto& image = mask();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> png = encode(image, s);
    // Every iteration encodes the same image, so the last size stands for all; a failed encode
    // shows as 0 bytes.
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

const Setting kDefaults{-1, -1, Filter::Adaptive};
const Setting kFastNoFilter{1, -1, Filter::None};
// Z_RLE limits zlib's matches to distance one, that is, to runs of a repeated byte, which makes
// the search cheap.
const Setting kFastNoFilterRle{1, Z_RLE, Filter::None};
const Setting kFastUpRle{1, Z_RLE, Filter::Up};
const Setting kFastAdaptiveRle{1, Z_RLE, Filter::Adaptive};
const Setting kDefaultLevelRle{6, Z_RLE, Filter::None};

void BM_LibpngEncode(benchmark::State& state, Setting s) { runEncode(state, encodeLibpng, s); }
void BM_SpngEncode(benchmark::State& state, Setting s) { runEncode(state, encodeSpng, s); }

BENCHMARK_CAPTURE(BM_LibpngEncode, defaults, kDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibpngEncode, level1_nofilter, kFastNoFilter)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibpngEncode, level1_nofilter_rle, kFastNoFilterRle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibpngEncode, level1_up_rle, kFastUpRle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibpngEncode, level1_adaptive_rle, kFastAdaptiveRle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibpngEncode, level6_nofilter_rle, kDefaultLevelRle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpngEncode, defaults, kDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpngEncode, level1_nofilter, kFastNoFilter)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpngEncode, level1_nofilter_rle, kFastNoFilterRle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpngEncode, level1_up_rle, kFastUpRle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpngEncode, level1_adaptive_rle, kFastAdaptiveRle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpngEncode, level6_nofilter_rle, kDefaultLevelRle)->Unit(benchmark::kMillisecond);

void BM_ProjectEncode(benchmark::State& state) {
  const auto& image = mask();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> png = pel::png::encodeRgba8(image, kSize, kSize);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ProjectEncode)->Unit(benchmark::kMillisecond);

// Decoding the file the project writes.
void readFromVector(png_structp png, png_bytep data, png_size_t length) {
  auto* cursor = static_cast<std::pair<const std::uint8_t*, std::size_t>*>(png_get_io_ptr(png));
  // Checked before the copy, so a short file ends in png_error, which jumps back to the setjmp in
  // BM_LibpngDecode, and nothing is read past the end.
  if (length > cursor->second) png_error(png, "truncated");
  std::memcpy(data, cursor->first, length);
  cursor->first += length;
  cursor->second -= length;
}

void BM_LibpngDecode(benchmark::State& state) {
  const std::vector<std::uint8_t> file = pel::png::encodeRgba8(mask(), kSize, kSize);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSize) * kSize * 4);
  std::vector<png_bytep> rows(kSize);
  for (int y = 0; y < kSize; ++y) rows[y] = &pixels[static_cast<std::size_t>(y) * kSize * 4];
  for (auto _ : state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Made anew for each iteration, since readFromVector moves it forward through the file.
    std::pair<const std::uint8_t*, std::size_t> cursor{file.data(), file.size()};
    if (!setjmp(png_jmpbuf(png))) {
      png_set_read_fn(png, &cursor, readFromVector);
      png_read_info(png, info);
      png_read_image(png, rows.data());
      png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMillisecond);

void BM_SpngDecode(benchmark::State& state) {
  const std::vector<std::uint8_t> file = pel::png::encodeRgba8(mask(), kSize, kSize);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSize) * kSize * 4);
  for (auto _ : state) {
    // A context handles one image, so each iteration creates its own and the setup counts in the
    // time.
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, file.data(), file.size());
    spng_decode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_RGBA8, 0);
    spng_ctx_free(ctx);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_SpngDecode)->Unit(benchmark::kMillisecond);

void BM_ProjectDecode(benchmark::State& state) {
  const std::vector<std::uint8_t> file = pel::png::encodeRgba8(mask(), kSize, kSize);
  // Lives across the iterations, so the decoder is handed the same vector each time; the two
  // library cases size theirs before timing.
  std::vector<std::uint8_t> pixels;
  int w = 0, h = 0;
  for (auto _ : state) {
    pel::png::decodeRgba8(file, pixels, w, h);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_ProjectDecode)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
