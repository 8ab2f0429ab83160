#include "platform/render/png_bands.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <thread>

#include "platform/jobs/workers.h"

namespace pel::png {
namespace {
constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr char kBandChunk[] = "bnDS";
constexpr unsigned kMaxBands = 8;
constexpr std::uint32_t kMinBandRows = 32;
constexpr std::size_t kBandEntryBytes = 16;  // first row, offset, length, Adler-32

// Most significant byte first, the order PNG and the zlib trailer use; get32 is the inverse.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
std::uint32_t get32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void putChunk(std::vector<std::uint8_t>& out, const char* type, std::span<const std::uint8_t> data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length field, because a chunk's CRC covers its type and data but not its
  // length.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

unsigned bandCount(std::uint32_t height, unsigned asked) {
  unsigned n = asked;
  // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into 1.
  if (n == 0) n = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxBands);
  // Height limits the count too: 100 rows allow 100 / 32 = 3 bands, however many were asked for.
  // Below 32 rows the quotient is 0 and the clamp gives one band.
  return std::clamp<unsigned>(std::min<std::uint32_t>(n, height / kMinBandRows), 1u, kMaxBands);
}

// out = a - b and out = a + b byte by byte (mod 256), eight bytes at a time:
// the "up" filter and its inverse.
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
void subtractBytes(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    // Setting the top bit of each byte of x and clearing it in y stops a borrow from reaching the
    // next byte; the XOR then puts the right top bit back. For 0x05 - 0x07: 0x85 - 0x07 = 0x7e,
    // and 0x7e ^ 0x80 = 0xfe, which is -2 mod 256.
    const std::uint64_t d = ((x | kHighBits) - (y & ~kHighBits)) ^ ((x ^ ~y) & kHighBits);
    std::memcpy(out + i, &d, 8);
  }
  // The last n % 8 bytes go one at a time, so nothing is read or written past n.
  for (; i < n; ++i) out[i] = static_cast<std::uint8_t>(a[i] - b[i]);
}
void addBytes(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    // Adding only the low seven bits keeps carries inside their byte; the XOR adds the top bits
    // without a carry. For 0xf0 + 0x20: 0x70 + 0x20 = 0x90, and 0x90 ^ 0x80 = 0x10, the sum mod
    // 256.
    const std::uint64_t sum = ((x & ~kHighBits) + (y & ~kHighBits)) ^ ((x ^ y) & kHighBits);
    std::memcpy(out + i, &sum, 8);
  }
  for (; i < n; ++i) out[i] = static_cast<std::uint8_t>(a[i] + b[i]);
}

// How many pixels of a row differ from the pixel before them: each such
// break starts a new run for the run-length deflate, so a row costs about
// that many literals and matches.
std::size_t pixelBreaks(const std::uint8_t* row, std::size_t stride) {
  std::size_t breaks = 0;
  std::uint32_t before;
  std::memcpy(&before, row, 4);
  for (std::size_t i = 4; i + 4 <= stride; i += 4) {
    std::uint32_t pixel;
    std::memcpy(&pixel, row + i, 4);
    breaks += pixel != before;
    before = pixel;
  }
  return breaks;
}

// One band's place in the picture and its data. The writer fills `deflated` with real bytes, while
// parse() uses only its size.
struct Band {
  std::uint32_t firstRow = 0;
  std::uint32_t rows = 0;
  std::vector<std::uint8_t> deflated;
  // Adler-32 of the band's filtered bytes, filter bytes included; 1 is the checksum of no data.
  std::uint32_t adler = 1;
  // Stays false when encodeBand leaves early, which makes writeBands give up the whole file.
  bool ok = false;
};

// Filters the band's rows and deflates them, ending on a full flush or, for
// the last band, the stream's end. The band's first row is unfiltered; every
// other row is unfiltered or "up", whichever breaks into fewer runs: a mask's
// flat areas and its strokes' soft rims repeat along a row as they stand,
// while smooth fields repeat once the row above is taken off.
void encodeBand(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height, Band& band,
                bool last) {
  const std::size_t stride = std::size_t{width} * 4;
  std::vector<std::uint8_t> filtered(band.rows * (stride + 1));
  for (std::uint32_t r = 0; r < band.rows; ++r) {
    const std::uint32_t y = band.firstRow + r;  // file row, top first
    const std::uint8_t* row = rgba.data() + (height - 1 - y) * stride;
    std::uint8_t* out = filtered.data() + r * (stride + 1);
    if (r == 0) {
      out[0] = 0;
      std::memcpy(out + 1, row, stride);
    } else {
      const std::uint8_t* above = row + stride;  // the file's previous row is the next one up in memory
      subtractBytes(out + 1, row, above, stride);
      const bool plain = pixelBreaks(row, stride) <= pixelBreaks(out + 1, stride);
      out[0] = plain ? 0 : 2;
      if (plain) std::memcpy(out + 1, row, stride);
    }
  }
  band.adler = libdeflate_adler32(1, filtered.data(), filtered.size());
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) return;
  band.deflated.resize(deflateBound(&z, filtered.size()) + 16);
  z.next_in = filtered.data();
  z.avail_in = static_cast<uInt>(filtered.size());
  z.next_out = band.deflated.data();
  z.avail_out = static_cast<uInt>(band.deflated.size());
  const int result = deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
  band.ok = last ? result == Z_STREAM_END : (result == Z_OK && z.avail_in == 0 && z.avail_out > 0);
  band.deflated.resize(band.deflated.size() - z.avail_out);
  deflateEnd(&z);
}

// What parse() learned from a file. `bands` and `offsets` run in parallel, and offsets count from
// the start of the joined stream, zlib header included.
struct Layout {
  std::uint32_t width = 0, height = 0;
  std::vector<Band> bands;         // first row, rows, offset/length via spans below
  std::vector<std::uint32_t> offsets;
  std::vector<std::uint8_t> stream;  // the zlib stream, IDAT data joined
};

// Parses a file writeBands wrote; none for anything else.
std::optional<Layout> parse(std::span<const std::uint8_t> file, bool withStream) {
  if (file.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), file.begin()))
    return std::nullopt;
  Layout layout;
  bool header = false, bandsSeen = false, dataSeen = false, end = false;
  // Counted even when the stream is not copied, so the closing length check works in both modes.
  std::size_t streamBytes = 0;
  std::vector<std::uint8_t> bandData;
  for (std::size_t at = kSignature.size(); !end;) {
    // Twelve bytes are the smallest chunk: length, type and CRC with no data.
    if (file.size() - at < 12) return std::nullopt;
    const std::uint32_t length = get32(&file[at]);
    // Comparing with what is left, instead of adding to `at`, keeps a huge length from wrapping;
    // the check above ensures the subtraction stays at or above zero.
    if (length > file.size() - at - 12) return std::nullopt;
    const std::uint8_t* type = &file[at + 4];
    const std::uint8_t* data = &file[at + 8];
    // The type precedes the data in memory, so one CRC call over length + 4 bytes covers both.
    if (crc32(0, type, length + 4) != get32(data + length)) return std::nullopt;
    const std::string_view name(reinterpret_cast<const char*>(type), 4);
    if (!header) {
      if (name != "IHDR" || length != 13) return std::nullopt;
      layout.width = get32(data);
      layout.height = get32(data + 4);
      // 8-bit RGBA, deflate, standard filters, not interlaced.
      if (layout.width == 0 || layout.height == 0 || data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 ||
          data[12] != 0)
        return std::nullopt;
      header = true;
    } else if (name == kBandChunk) {
      // The table may occur once and must precede the image data.
      if (bandsSeen || dataSeen) return std::nullopt;
      bandsSeen = true;
      bandData.assign(data, data + length);
    } else if (name == "IDAT") {
      // Image data without a table before it means an ordinary PNG, which goes to the general
      // decoder.
      if (!bandsSeen) return std::nullopt;
      dataSeen = true;
      if (withStream) layout.stream.insert(layout.stream.end(), data, data + length);
      streamBytes += length;
    } else if (name == "IEND") {
      end = true;
    } else if (dataSeen || (type[0] & 0x20) == 0) {
      // Bit 0x20 of the first type letter marks a chunk as ancillary: 'g' (0x67) has it, 'P'
      // (0x50) does not. Ancillary chunks ahead of the data are skipped.
      return std::nullopt;  // a critical chunk this reader does not know, or anything after the data
    }
    at += 12 + std::size_t{length};
  }
  if (!dataSeen || bandData.size() < 4) return std::nullopt;
  const std::uint32_t count = get32(bandData.data());
  // The count is limited before it is multiplied. Three bands need exactly 4 + 3 * 16 = 52 bytes.
  if (count == 0 || count > kMaxBands || bandData.size() != 4 + count * kBandEntryBytes) return std::nullopt;
  // The first band must start at row 0 and just after the two-byte zlib header; each later one
  // must start where its predecessor ended.
  std::uint32_t nextRow = 0, nextOffset = 2;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* e = &bandData[4 + i * kBandEntryBytes];
    Band band;
    band.firstRow = get32(e);
    const std::uint32_t offset = get32(e + 4), length = get32(e + 8);
    band.adler = get32(e + 12);
    if (band.firstRow != nextRow || offset != nextOffset || length == 0) return std::nullopt;
    // The table stores no row count. A band ends where the next entry's first row begins, and the
    // last one ends at the picture's height.
    const std::uint32_t endRow = i + 1 < count ? get32(e + kBandEntryBytes) : layout.height;
    if (endRow <= band.firstRow || endRow > layout.height) return std::nullopt;
    band.rows = endRow - band.firstRow;
    band.deflated.resize(length);  // only its size; the bytes stay in the stream
    nextRow = endRow;
    nextOffset = offset + length;
    layout.offsets.push_back(offset);
    layout.bands.push_back(std::move(band));
  }
  // The 4 stands for the Adler-32 that closes the zlib stream after the last band.
  if (nextRow != layout.height || std::size_t{nextOffset} + 4 != streamBytes) return std::nullopt;
  return layout;
}

// Reverses the row filters of one band into the picture (bottom row first).
bool unfilterBand(const std::uint8_t* filtered, std::uint32_t width, std::uint32_t height, const Band& band,
                  std::uint8_t* rgba) {
  const std::size_t stride = std::size_t{width} * 4;
  for (std::uint32_t r = 0; r < band.rows; ++r) {
    const std::uint32_t y = band.firstRow + r;
    const std::uint8_t* in = filtered + r * (stride + 1);
    std::uint8_t* row = rgba + (height - 1 - y) * stride;
    // The file's previous row lies one stride higher in memory and was restored in the previous
    // round, so rows must be handled in file order.
    const std::uint8_t* above = r == 0 ? nullptr : row + stride;
    const std::uint8_t filter = in[0];
    ++in;
    // Filters 0 and 1 need no row above and may start a band. encodeBand writes only 0 and 2; the
    // other standard filters are read as well.
    if (filter > 4 || (above == nullptr && filter >= 2)) return false;  // bands never look across their edge
    switch (filter) {
      case 0:
        std::memcpy(row, in, stride);
        break;
      case 1:
        // The left neighbour is four bytes back, one RGBA pixel. It must already be restored, so
        // the loop has to run forwards.
        for (std::size_t i = 0; i < stride; ++i) row[i] = static_cast<std::uint8_t>(in[i] + (i >= 4 ? row[i - 4] : 0));
        break;
      case 2:
        addBytes(row, in, above, stride);
        break;
      case 3:
        // The sum is an int, so it keeps its ninth bit: left 200 and above 101 give 301 >> 1 =
        // 150.
        for (std::size_t i = 0; i < stride; ++i)
          row[i] = static_cast<std::uint8_t>(in[i] + (((i >= 4 ? row[i - 4] : 0) + above[i]) >> 1));
        break;
      default:
        for (std::size_t i = 0; i < stride; ++i) {
          const int a = i >= 4 ? row[i - 4] : 0, b = above[i], c = i >= 4 ? above[i - 4] : 0;
          // The Paeth predictor picks the neighbour nearest to a + b - c, and ties go to a, then
          // b. With a = 10, b = 20, c = 12: p = 18, the distances are 8, 2 and 6, so b is used.
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          row[i] = static_cast<std::uint8_t>(in[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
        }
        break;
    }
  }
  return true;
}
}  // namespace

std::vector<std::uint8_t> writeBands(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                                     unsigned bands) {
  const unsigned n = bandCount(height, bands);
  std::vector<Band> parts(n);
  for (unsigned i = 0; i < n; ++i) {
    // Rounding down at both ends makes the bands meet without gaps: 100 rows in 3 bands start at
    // 0, 33 and 66 and hold 33, 33 and 34 rows. The 64-bit product cannot overflow.
    parts[i].firstRow = static_cast<std::uint32_t>(std::uint64_t{height} * i / n);
    parts[i].rows = static_cast<std::uint32_t>(std::uint64_t{height} * (i + 1) / n) - parts[i].firstRow;
  }
  // Each call writes only its own element of `parts`. The code below reads them all, so it relies
  // on forEach returning after the last band is done.
  workers::forEach(n, [&](unsigned i) { encodeBand(rgba, width, height, parts[i], i + 1 == n); });
  if (!std::ranges::all_of(parts, &Band::ok)) return {};

  std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
  std::vector<std::uint8_t> header;
  put32(header, width);
  put32(header, height);
  for (std::uint8_t b : {8, 6, 0, 0, 0}) header.push_back(b);  // 8-bit RGBA, deflate, filters, no interlace
  putChunk(out, "IHDR", header);
  std::vector<std::uint8_t> table;
  put32(table, n);
  std::uint32_t offset = 2;  // after the zlib header
  std::uint32_t adler = 1;
  std::size_t filteredBefore = 0;
  for (const Band& b : parts) {
    put32(table, b.firstRow);
    put32(table, offset);
    put32(table, static_cast<std::uint32_t>(b.deflated.size()));
    put32(table, b.adler);
    offset += static_cast<std::uint32_t>(b.deflated.size());
    const std::size_t bytes = std::size_t{b.rows} * (std::size_t{width} * 4 + 1);
    // Derives the whole stream's checksum from the bands' own without another pass over the data.
    // The length passed is that of the band being appended, in filtered bytes.
    adler = filteredBefore == 0 ? b.adler : static_cast<std::uint32_t>(adler32_combine(adler, b.adler, bytes));
    filteredBefore += bytes;
  }
  putChunk(out, kBandChunk, table);
  // The zlib header goes in front of the first band and the checksum behind the last; a single
  // band carries both. Decoders join the IDAT chunks, so the split does not show.
  for (unsigned i = 0; i < n; ++i) {
    std::vector<std::uint8_t> data;
    // The two bytes read as 0x7801 = 30721 = 31 * 991, and zlib requires a multiple of 31.
    if (i == 0) data = {0x78, 0x01};  // zlib header: deflate, 32 KiB window, fastest
    data.insert(data.end(), parts[i].deflated.begin(), parts[i].deflated.end());
    if (i + 1 == n) put32(data, adler);
    putChunk(out, "IDAT", data);
  }
  putChunk(out, "IEND", {});
  return out;
}

std::optional<BandedHeader> bandedHeader(std::span<const std::uint8_t> file) {
  // No image data is copied here, but each chunk's CRC is still computed, so the cost grows with
  // the file's size.
  const std::optional<Layout> layout = parse(file, false);
  if (!layout) return std::nullopt;
  return BandedHeader{layout->width, layout->height};
}

namespace {
struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Inflates one band's deflate data into `out`, which it must fill exactly,
// using every byte. A band but the last ends on a full flush (its last block
// not final, the data byte-aligned); an empty final block is appended to it so
// it decodes as a whole stream.
bool inflateBand(const std::uint8_t* data, std::size_t size, bool last, std::vector<std::uint8_t>& out) {
  // One decompressor per thread is kept and reused by later bands, then freed when the thread
  // ends.
  thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
      libdeflate_alloc_decompressor());
  if (!decompressor) return false;
  std::vector<std::uint8_t> ended;
  if (!last) {
    ended.reserve(size + 2);
    ended.assign(data, data + size);
    // The bits are 1 (final), 01 (fixed codes) and seven zeros (end of block), ten in all, hence
    // two bytes. They can simply be appended because the full flush ended on a byte boundary.
    ended.push_back(0x03);  // final block, fixed codes, at once the end-of-block code
    ended.push_back(0x00);
    data = ended.data();
    size = ended.size();
  }
  std::size_t used = 0, made = 0;
  const libdeflate_result result =
      libdeflate_deflate_decompress_ex(decompressor.get(), data, size, out.data(), out.size(), &used, &made);
  // Comparing `used` catches leftover input, and `made` catches a band shorter than its rows.
  return result == LIBDEFLATE_SUCCESS && used == size && made == out.size();
}
}  // namespace

bool readBands(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& rgba) {
  std::optional<Layout> layout = parse(file, true);
  if (!layout) return false;
  const std::vector<std::uint8_t>& stream = layout->stream;
  // zlib header: deflate with at most a 32 KiB window, a valid check, no preset dictionary.
  if ((stream[0] & 0x0f) != 8 || (stream[0] >> 4) > 7 || ((stream[0] << 8) | stream[1]) % 31 != 0 ||
      (stream[1] & 0x20) != 0)
    return false;
  const std::uint32_t width = layout->width, height = layout->height;
  const std::size_t stride = std::size_t{width} * 4;
  // Sized before the workers start, since they all write through the same data pointer.
  rgba.resize(stride * height);
  const unsigned n = static_cast<unsigned>(layout->bands.size());
  // A vector<bool> would pack several flags into one byte, which threads could not write
  // independently; char gives each band its own.
  std::vector<char> ok(n, 0);
  std::vector<std::uint32_t> adlers(n, 0);
  workers::forEach(n, [&](unsigned i) {
    const Band& band = layout->bands[i];
    const std::size_t expected = std::size_t{band.rows} * (stride + 1);
    std::vector<std::uint8_t> filtered(expected);
    // Returning here leaves the band's flag at 0, which fails the whole read.
    if (!inflateBand(stream.data() + layout->offsets[i], band.deflated.size(), i + 1 == n, filtered)) return;
    adlers[i] = libdeflate_adler32(1, filtered.data(), expected);
    // The checksum is tested first, so rows are unfiltered only from bytes that match the table.
    ok[i] = adlers[i] == band.adler && unfilterBand(filtered.data(), width, height, band, rgba.data());
  });
  if (!std::ranges::all_of(ok, [](char c) { return c != 0; })) return false;
  std::uint32_t adler = adlers[0];
  for (unsigned i = 1; i < n; ++i)
    adler = static_cast<std::uint32_t>(
        adler32_combine(adler, adlers[i], std::size_t{layout->bands[i].rows} * (stride + 1)));
  // The table's checksums cover single bands; this one compares the joined result with the trailer
  // an ordinary decoder would use.
  return adler == get32(stream.data() + stream.size() - 4);
}

}  // namespace pel::png
