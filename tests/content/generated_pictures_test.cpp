// The generated pictures: present with the sizes the screens expect, of the
// right kind (opaque covers and patterns, white icons on transparent, a soft
// brush, stretchable nine-slice middles), and reproducible byte for byte.
#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A compile-time macro supplies the root folder. load() appends "/", the resource name and ".png",
// so names used in these tests carry neither a leading slash nor an extension.
const std::string kGenerated = PELLORIA_GENERATED_DIR;

// A width of 0 marks a picture that did not load. at() and luma() check no bounds, so a test has
// to establish the size before it reads a pixel.
struct Rgba {
  int width = 0, height = 0;
  std::vector<unsigned char> px;  // 4 bytes per pixel, rows top to bottom
  // Row y starts y * width pixels in: in a 720-wide picture, pixel (1, 2) is number 1441 and its
  // red byte lies at index 5764. The cast makes the whole product size_t arithmetic.
  const unsigned char* at(int x, int y) const { return &px[(static_cast<size_t>(y) * width + x) * 4]; }
  // The weights add up to 1, so the result runs from 0 for black to 1 for white. Alpha plays no
  // part: a transparent black pixel counts as dark, and callers that care test alpha themselves.
  double luma(int x, int y) const {
    const unsigned char* p = at(x, y);
    return (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255.0;
  }
};

// Decodes a PNG as 8-bit RGBA; width 0 when it cannot be read.
Rgba load(const std::string& resource) {
  Rgba out;
  png_image image{};
  // libpng's simplified reader requires the version to be set and the rest of the struct to be
  // zero before the first call.
  image.version = PNG_IMAGE_VERSION;
  const std::string file = kGenerated + "/" + resource + ".png";
  if (!png_image_begin_read_from_file(&image, file.c_str())) return out;
  // Reading the header fills in the file's own format, so the request for RGBA must come after it.
  // It must also come before the resize, because PNG_IMAGE_SIZE is computed from the format.
  image.format = PNG_FORMAT_RGBA;
  out.px.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, top row first, which is the layout at() computes
  // with. No background colour is needed because the output keeps its alpha channel.
  if (!png_image_finish_read(&image, nullptr, out.px.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  // The size is filled in only after the pixels have been decoded, so a width above 0 tells a test
  // that the whole picture was read.
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

struct Expected {
  std::string path;
  int width, height;
};

// Numbers the pictures of a series: id(100000, 3) is "100003".
std::string id(int base, int k) { return std::to_string(base + k); }

const std::vector<std::string> kIcons = {"pen",     "eraser", "eye",   "eye_off", "picture", "picture_off", "save",
                                         "load",    "palette", "restart", "back", "share",   "star",        "key",
                                         "close",   "check",  "lock",  "gallery", "video",  "brush_small", "brush_large",
                                         "zoom",    "zoom_in", "zoom_out", "arrow_up", "arrow_down", "arrow_left",
                                         "arrow_right", "fit", "undo", "redo", "export", "replay", "film", "sound",
                                         "sound_off", "settings"};

// The sizes here carry the ratios later tests rely on: a cover's mini is a third of its size (720
// to 240), a pattern's mini a quarter (720 to 180). Changing one means changing the block sizes
// given to blockLuma() as well.
std::vector<Expected> expectedPictures() {
  std::vector<Expected> all;
  for (int k = 0; k < 16; ++k) {
    all.push_back({"Surface/" + id(100000, k), 720, 1080});
    all.push_back({"Surface/mini/" + id(100000, k), 240, 360});
    all.push_back({"Surface/lines/" + id(100000, k), 720, 1080});
    all.push_back({"Surface/color/" + id(100000, k), 720, 1080});
  }
  all.push_back({"blckCover", 720, 1080});
  for (int k = 0; k < 10; ++k) {
    all.push_back({"ptnImg/" + id(200000, k), 720, 1080});
    all.push_back({"ptnImg/mini/" + id(200000, k), 180, 270});
  }
  all.push_back({"brush/soft", 64, 64});
  all.push_back({"brush/hard", 64, 64});
  for (const char* n : {"btn_rounded", "btn_rounded_pressed", "frame"}) all.push_back({std::string("ui/") + n, 96, 96});
  for (const char* n : {"btn_round", "btn_round_pressed", "panel"}) all.push_back({std::string("ui/") + n, 128, 128});
  all.push_back({"ui/slider_track", 64, 32});
  all.push_back({"ui/slider_fill", 64, 32});
  all.push_back({"ui/slider_handle", 64, 64});
  for (const std::string& n : kIcons) all.push_back({"ui/icon_" + n, 96, 96});
  all.push_back({"webapp/icon-192", 192, 192});
  all.push_back({"webapp/icon-512", 512, 512});
  all.push_back({"webapp/icon-maskable-512", 512, 512});
  all.push_back({"webapp/apple-touch-icon", 180, 180});
  all.push_back({"webapp/favicon", 32, 32});
  return all;
}

// Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4. A picture
// without pixels passes, so this proves something only together with a size check.
bool allOpaque(const Rgba& img) {
  for (size_t i = 3; i < img.px.size(); i += 4)
    if (img.px[i] != 255) return false;
  return true;
}

double meanLuma(const Rgba& img) {
  double sum = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) sum += img.luma(x, y);
  return sum / (static_cast<double>(img.width) * img.height);
}

// Luminance averaged over factor × factor blocks.
std::vector<double> blockLuma(const Rgba& img, int factor) {
  std::vector<double> out;
  // Blocks that would reach past the right or bottom edge are left out. Two pictures of different
  // size can be compared when their factors give the same grid: 720 x 1080 by 24 and 240 x 360 by
  // 8 both give 30 x 45 blocks, 1350 values in the same order.
  for (int by = 0; by + factor <= img.height; by += factor)
    for (int bx = 0; bx + factor <= img.width; bx += factor) {
      double s = 0;
      for (int y = by; y < by + factor; ++y)
        for (int x = bx; x < bx + factor; ++x) s += img.luma(x, y);
      out.push_back(s / (factor * factor));
    }
  return out;
}

// Pearson correlation: 1 for the same pattern, near 0 for unrelated ones, whatever the overall
// brightness or contrast. b must have at least as many values as a. If either list is flat the
// division is 0 / 0, and the resulting NaN fails both EXPECT_GT and EXPECT_LT.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const double n = static_cast<double>(a.size());
  double ma = 0, mb = 0;
  for (size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
  ma /= n, mb /= n;
  double sab = 0, saa = 0, sbb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  return sab / std::sqrt(saa * sbb);
}

std::set<std::string> pngFiles(const std::string& root) {
  std::set<std::string> out;
  // Paths are stored relative to the root so that the sets of two different folders can be
  // compared. The set also sorts them, since directory iteration comes in no particular order.
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == ".png") out.insert(fs::relative(entry.path(), root).string());
  return out;
}

std::string bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GeneratedPictures, EveryResourceExistsWithItsSize) {
  for (const Expected& e : expectedPictures()) {
    const Rgba img = load(e.path);
    ASSERT_GT(img.width, 0) << e.path << " is missing or not a PNG";
    EXPECT_EQ(img.width, e.width) << e.path;
    EXPECT_EQ(img.height, e.height) << e.path;
  }
}

TEST(GeneratedPictures, ASecondRunWritesTheSameBytes) {
  pel::test::TempFolder again;
  // The single quotes keep paths with spaces in one piece for the shell. Only standard output is
  // discarded; the tool's error messages still reach the test log.
  const std::string command = std::string("'") + PELLORIA_CONTENT_TOOL + "' '" + again.path() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::set<std::string> first = pngFiles(kGenerated), second = pngFiles(again.path());
  // The file lists must agree before contents are compared, so a file that is missing or extra in
  // the second run stops the test here.
  ASSERT_EQ(first, second);
  // Comparing inside EXPECT_TRUE keeps a failure message to the file's name; EXPECT_EQ would print
  // the contents of both files.
  for (const std::string& f : first) EXPECT_TRUE(bytes(kGenerated + "/" + f) == bytes(again.path() + "/" + f)) << f;
}

TEST(GeneratedPictures, CoversAreDarkOpaqueLineDrawingsEachDifferent) {
  std::vector<std::vector<double>> seen;
  for (int k = 0; k < 16; ++k) {
    const std::string path = "Surface/" + id(100000, k);
    const Rgba img = load(path);
    ASSERT_GT(img.width, 0) << path;
    EXPECT_TRUE(allOpaque(img)) << path;
    int light = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) light += img.luma(x, y) > 0.7;
    // Of a cover's 777600 pixels, more than 15552 and fewer than 194400 may be light.
    const double share = static_cast<double>(light) / (img.width * img.height);
    EXPECT_GT(share, 0.02) << path << ": too few light lines";
    EXPECT_LT(share, 0.25) << path << ": more lines than cover";
    EXPECT_LT(meanLuma(img), 0.3) << path;
    const std::vector<double> blocks = blockLuma(img, 24);
    // Each cover is held against the ones before it, so every pair is compared once. Averages over
    // 24-pixel blocks compare the layout of the drawings rather than single pixels.
    for (size_t j = 0; j < seen.size(); ++j) EXPECT_LT(correlation(blocks, seen[j]), 0.9) << path << " looks like cover " << j;
    seen.push_back(blocks);
  }
}

TEST(GeneratedPictures, PlainCoverIsDarkAndOpaque) {
  const Rgba img = load("blckCover");
  ASSERT_GT(img.width, 0);
  EXPECT_TRUE(allOpaque(img));
  // Every seventh pixel in both directions is sampled, about 16000 in all, and the first one too
  // bright ends the test.
  for (int y = 0; y < img.height; y += 7)
    for (int x = 0; x < img.width; x += 7) ASSERT_LT(img.luma(x, y), 0.15) << x << "," << y;
}

TEST(GeneratedPictures, GalleryTilesShowTheirOwnCover) {
  for (int k = 0; k < 16; ++k) {
    const Rgba cover = load("Surface/" + id(100000, k));
    const Rgba mini = load("Surface/mini/" + id(100000, k));
    ASSERT_GT(mini.width, 0);
    EXPECT_TRUE(allOpaque(mini));
    // The tile's light lines lie where the cover's do (a third of the size).
    EXPECT_GT(correlation(blockLuma(cover, 24), blockLuma(mini, 8)), 0.8) << k;
  }
}

// The line weights lie on the cover's pale lines, leaving the border out: a
// heavy weight is a bright cover pixel, the weights follow the cover's
// brightness, and the border's corners weigh nothing.
TEST(GeneratedPictures, LineWeightsFollowTheDrawingWithoutItsBorder) {
  for (int k = 0; k < 16; ++k) {
    const Rgba cover = load("Surface/" + id(100000, k));
    const Rgba weights = load("Surface/lines/" + id(100000, k));
    // Equal sizes come first because the loop below reads both pictures at the same x and y.
    ASSERT_EQ(weights.width, cover.width) << k;
    ASSERT_EQ(weights.height, cover.height) << k;
    EXPECT_TRUE(allOpaque(weights)) << k;
    long heavy = 0;
    for (int y = 0; y < cover.height; ++y)
      for (int x = 0; x < cover.width; ++x) {
        const int w = weights.at(x, y)[0];
        ASSERT_EQ(weights.at(x, y)[1], w) << k;
        // The check runs one way: a heavy weight needs a bright cover pixel, but a bright cover
        // pixel may weigh little, as the border's do.
        if (w >= 200) {
          ++heavy;
          ASSERT_GT(cover.luma(x, y), 0.5) << k << " at " << x << "," << y;
        }
        // The border's corners (its rounded lines and corner dots), where no
        // drawing reaches.
        const bool onBorder = std::max(std::min(x, cover.width - 1 - x), std::min(y, cover.height - 1 - y)) < 44;
        // The larger of the two edge distances must be below 44, so this picks the four 44 x 44
        // corner squares and not the whole frame. Pixel (10, 20) gives 20 and counts; (10, 540)
        // gives 539 and does not, although it is close to the left edge.
        if (onBorder) {
          ASSERT_EQ(w, 0) << k << " at " << x << "," << y;
        }
      }
    EXPECT_GT(correlation(blockLuma(cover, 24), blockLuma(weights, 24)), 0.8) << k;
    // A drawing, not a few specks: at least 1 % of the picture is line.
    EXPECT_GT(heavy, cover.width * cover.height / 100) << k;
  }
}

TEST(GeneratedPictures, PatternsAreOpaqueColourfulAndMatchTheirTiles) {
  for (int k = 0; k < 10; ++k) {
    const std::string path = "ptnImg/" + id(200000, k);
    const Rgba sheet = load(path), mini = load("ptnImg/mini/" + id(200000, k));
    ASSERT_GT(sheet.width, 0) << path;
    ASSERT_GT(mini.width, 0) << path;
    EXPECT_TRUE(allOpaque(sheet)) << path;
    EXPECT_TRUE(allOpaque(mini)) << path;
    // Not a flat sheet: the luminance varies across it.
    const std::vector<double> blocks = blockLuma(sheet, 36);
    // minmax_element returns iterators into blocks, which is why they are dereferenced below.
    const auto [lo, hi] = std::minmax_element(blocks.begin(), blocks.end());
    EXPECT_GT(*hi - *lo, 0.1) << path;
    // The tile is the same picture: a quarter of the size.
    EXPECT_GT(correlation(blockLuma(sheet, 36), blockLuma(mini, 9)), 0.9) << path;
    // Correlation ignores an overall shift in brightness, so a tile that is evenly too light or
    // too dark would pass the line above; the means catch it.
    EXPECT_NEAR(meanLuma(sheet), meanLuma(mini), 0.02) << path;
  }
}

TEST(GeneratedPictures, SoftBrushFallsSmoothlyToZeroAtTheRim) {
  const Rgba b = load("brush/soft");
  ASSERT_EQ(b.width, 64);
  int partial = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const unsigned char* p = b.at(x, y);
      // White with the strength in alpha (straight alpha: a stamp adds
      // red times alpha, which is the alpha itself); the writer stores fully
      // transparent pixels as transparent black.
      if (p[3] > 0) {
        ASSERT_EQ(p[0], 255) << x << "," << y;
        ASSERT_EQ(p[1], 255) << x << "," << y;
        ASSERT_EQ(p[2], 255) << x << "," << y;
      }
      // Distances are taken from pixel centres to the picture's centre at (32, 32), with half a
      // pixel of slack beyond the radius of 32. Pixel (0, 0) is about 44.5 away and must be empty;
      // (0, 32) is about 31.5 away and may hold something.
      if (std::hypot(x + 0.5 - 32, y + 0.5 - 32) >= 32.5) {
        EXPECT_EQ(p[3], 0) << x << "," << y;
      }
      partial += p[3] > 0 && p[3] < 255;
    }
  EXPECT_EQ(b.at(31, 31)[3], 255);
  EXPECT_GT(partial, 1000) << "edge is not soft";
  // Walks from the centre to the right edge, stopping at 62 because it also reads x + 1. Equal
  // neighbours are allowed, so a flat core passes.
  for (int x = 32; x < 63; ++x) EXPECT_GE(b.at(x, 32)[3], b.at(x + 1, 32)[3]) << "rises at " << x;
}

TEST(GeneratedPictures, IconsAreWhiteOnTransparent) {
  for (const std::string& n : kIcons) {
    const Rgba img = load("ui/icon_" + n);
    ASSERT_EQ(img.width, 96) << n;
    int covered = 0;
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x) {
        const unsigned char* p = img.at(x, y);
        // Fully transparent pixels are skipped whatever their colour. Even the faintest alpha
        // counts as covered, so antialiased edges are part of the limits below: more than 230 and
        // fewer than 6144 of 9216 pixels.
        if (p[3] == 0) continue;
        ++covered;
        ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << n << " at " << x << "," << y;
      }
    for (const auto& [x, y] : {std::pair{0, 0}, {95, 0}, {0, 95}, {95, 95}}) EXPECT_EQ(img.at(x, y)[3], 0) << n;
    EXPECT_GT(covered, 96 * 96 / 40) << n << " is nearly empty";
    EXPECT_LT(covered, 96 * 96 * 2 / 3) << n << " is nearly solid";
  }
}

// The home-screen icons: a card with transparent corners; the maskable and
// touch icons fill the whole square (launchers cut their own shape), with the
// colourful scratch inside the circle a mask keeps; every one shows the
// rainbow through a dark cover.
TEST(GeneratedPictures, AppIconsShowAScratchedCardInTheirSafeZone) {
  struct Case {
    std::string path;
    bool fullBleed;
  };
  for (const Case& c : {Case{"webapp/icon-192", false}, Case{"webapp/icon-512", false},
                        Case{"webapp/icon-maskable-512", true}, Case{"webapp/apple-touch-icon", true},
                        Case{"webapp/favicon", false}}) {
    const Rgba img = load(c.path);
    ASSERT_GT(img.width, 0) << c.path;
    const int n = img.width;
    // The corner pixel alone tells the two kinds apart; for full-bleed icons the whole square is
    // checked next.
    EXPECT_EQ(img.at(0, 0)[3], c.fullBleed ? 255 : 0) << c.path;
    if (c.fullBleed) {
      EXPECT_TRUE(allOpaque(img)) << c.path;
    }
    int colourful = 0, colourfulOutsideSafeZone = 0, dark = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const unsigned char* p = img.at(x, y);
        // Partly transparent pixels, such as smoothed card edges, count neither as colourful nor
        // as dark.
        if (p[3] < 255) continue;
        // The gap between the strongest and the weakest channel is 0 for any grey and large for
        // vivid colours: (255, 120, 40) gives 215.
        const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
        if (spread > 80) {
          ++colourful;
          // The circle has a radius of 40 % of the width, 204.8 pixels for a 512 icon. It is
          // counted for each icon but required only of the maskable one.
          if (std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0) > 0.4 * n) ++colourfulOutsideSafeZone;
        }
        dark += img.luma(x, y) < 0.15;
      }
    EXPECT_GT(colourful, n * n / 20) << c.path << ": no scratch to see";
    EXPECT_GT(dark, n * n / 5) << c.path << ": no dark cover";
    if (c.path == "webapp/icon-maskable-512") {
      EXPECT_EQ(colourfulOutsideSafeZone, 0) << "a launcher's mask would cut the scratch";
    }
  }
}

// Nine-slice: stretching repeats the middle rows and columns, so the shape
// (alpha) must not change across the middle rows, and nothing may change
// across the middle columns.
TEST(GeneratedPictures, NineSliceMiddlesStretchCleanly) {
  for (const auto& [path, border] : {std::pair<std::string, int>{"ui/btn_rounded", 32}, {"ui/btn_rounded_pressed", 32}, {"ui/panel", 40},
                                     {"ui/frame", 32}, {"ui/slider_track", 16}, {"ui/slider_fill", 16}}) {
    const Rgba img = load(path);
    ASSERT_GT(img.width, 0) << path;
    // Only alpha is compared, so the colour may shade from top to bottom. A 96-pixel picture with
    // border 32 has middle rows 32 to 63; the sliders are 32 high with border 16, so they have no
    // middle rows and only their columns are tested.
    for (int y = border; y < img.height - border; ++y)
      for (int x = 0; x < img.width; ++x) ASSERT_EQ(img.at(x, y)[3], img.at(x, border)[3]) << path << " row " << y;
    // Here all four channels must match the first middle column, in every row including the top
    // and bottom borders, since those strips are stretched sideways too.
    for (int y = 0; y < img.height; ++y)
      for (int x = border; x < img.width - border; ++x)
        for (int c = 0; c < 4; ++c) ASSERT_EQ(img.at(x, y)[c], img.at(border, y)[c]) << path << " column " << x;
  }
}

}  // namespace
