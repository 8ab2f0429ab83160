// "Export": the artwork the player made, at the mask's resolution, shared.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/render/png.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "scratch_fixture.h"
#include "screens/scratch/artwork_export.h"

namespace scratch_test {
namespace {

// A picture file of the content as 8-bit RGBA, bottom row first.
std::vector<std::uint8_t> contentPixels(const std::string& resource, int* width = nullptr) {
  // The first root that has the file wins. A file that is found but does not decode ends the
  // search and fails the test instead of falling through to a later root.
  for (const std::string& root : pel::paths::builtInResourceRoots()) {
    std::vector<std::uint8_t> bytes;
    if (!pel::files::readBytes(root + "/" + resource + ".png", bytes)) continue;
    auto texture = pel::png::decodeTexture(bytes);
    if (!texture) break;
    if (width) *width = texture->width();
    return texture->rgba8();
  }
  ADD_FAILURE() << "no content picture " << resource;
  return {};
}

// Returns an empty vector when the file is missing or does not decode, leaving width and height
// untouched, so callers check for empty before trusting the sizes.
std::vector<std::uint8_t> filePixels(const std::string& path, int* width, int* height) {
  std::vector<std::uint8_t> bytes;
  if (!pel::files::readBytes(path, bytes)) return {};
  auto texture = pel::png::decodeTexture(bytes);
  if (!texture) return {};
  *width = texture->width();
  *height = texture->height();
  return texture->rgba8();
}

class ArtworkExportTest : public ScratchScreenTest {};

TEST_F(ArtworkExportTest, TheExportIsThePatternSeenThroughTheSavedMaskUnderTheCover) {
  open();
  strokeAcross(0.5f);
  strokeAcross(0.3f, 0.1f, 0.6f);
  tap(kRows + "EraserButton");
  strokeAcross(0.5f, 0.4f, 0.6f);  // some cover painted back, partly
  // Saving before exporting puts the same mask on disk that the export should use, which lets the
  // test recompute the picture from the saved file.
  tap(kRows + "SaveButton");
  tap("Canvas/SavePanel/Window/OKButton");
  tap("Canvas/RightTools/ExportButton");

  ASSERT_EQ(shares_.shares.size(), 1u);
  EXPECT_EQ(shares_.shares[0].text, "#Quorrix #Pelloria");
  EXPECT_EQ(shares_.shares[0].imagePath, pel::ArtworkExport::artworkPath());

  int w = 0, h = 0, mw = 0, mh = 0;
  const std::vector<std::uint8_t> art = filePixels(pel::ArtworkExport::artworkPath(), &w, &h);
  const std::vector<std::uint8_t> saved = filePixels(stateFile(), &mw, &mh);
  ASSERT_FALSE(art.empty());
  ASSERT_EQ(w, mw);
  ASSERT_EQ(h, mh);
  int pw = 0;
  const std::vector<std::uint8_t> pattern = contentPixels("ptnImg/200000", &pw);
  const std::vector<std::uint8_t> cover = contentPixels("Surface/100000");
  // The loop below uses one byte index for all four pictures, so their sizes must agree first.
  ASSERT_EQ(pw, w) << "the pattern and the mask share one size";
  ASSERT_EQ(pattern.size(), art.size());
  ASSERT_EQ(cover.size(), art.size());

  int worst = 0, revealed = 0, covered = 0;
  for (std::size_t i = 0; i < art.size(); i += 4) {
    const float m = saved[i] / 255.0f;
    // The cover's weight is its own alpha times the unscratched share. With an opaque cover, mask
    // 255 gives 0 and leaves pure pattern, mask 0 gives 1 and leaves pure cover, and mask 51 gives
    // 0.8.
    const float a = cover[i + 3] / 255.0f * (1.0f - m);
    for (int c = 0; c < 3; ++c) {
      const float expected = cover[i + c] * a + pattern[i + c] * (1.0f - a);
      worst = std::max(worst, static_cast<int>(std::lround(std::abs(expected - art[i + c]))));
    }
    ASSERT_EQ(art[i + 3], 255);
    if (m == 1.0f) ++revealed;
    if (m == 0.0f) ++covered;
  }
  // Allows a difference of two levels out of 255 in a channel, taken at the worst pixel rather
  // than as an average.
  EXPECT_LE(worst, 2);
  // Without fully scratched and fully covered pixels, the comparison above would never have
  // exercised both ends of the blend.
  EXPECT_GT(revealed, 0);
  EXPECT_GT(covered, 0);
}

TEST_F(ArtworkExportTest, AnArtworkFileThatCannotBeWrittenSharesNothing) {
  open();
  strokeAcross(0.5f);
  // Creates a non-empty directory at the artwork's own path, so no file can be written under that
  // name.
  std::filesystem::create_directories(pel::ArtworkExport::artworkPath() + "/in-the-way");
  tap("Canvas/RightTools/ExportButton");
  EXPECT_TRUE(shares_.shares.empty());
  EXPECT_TRUE(log_.hasError("ArtworkExport"));
}

}  // namespace
}  // namespace scratch_test
