// "Export": the artwork the player made, at the mask's resolution, shared.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/render/png.h"
#include "platform/storage/files.h"
#include "screens/scratch/scratch_screen_log.h"
#include "platform/storage/paths.h"
#include "panels/obj_msgPanel.h"
#include "panels/obj_toast.h"
#include "platform/ui/text.h"
#include "scratch_fixture.h"
#include "screens/scratch/artwork_export.h"

namespace scratch_test {
namespace {

// A picture file of the content as 8-bit RGBA, bottom row first.
std::vector<std::uint8_t> contentPixels(const std::string& resource, int* width = nullptr) {
  // The roots are tried in order. A root without the file is passed over, but a file that is found
  // and does not decode ends the search, so a later root cannot stand in for a broken picture.
  // Both ways out record a failure and give an empty vector, which the caller's size checks then
  // stop on.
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

// The sizes are written only when the file reads and decodes. On failure the result is empty and
// both are left as they were, so check for empty before using them.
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
  // The state is saved before the export so that the mask file on disk holds the same strokes as
  // the artwork. The test rebuilds the expected picture from that file.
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
  ASSERT_EQ(pw, w) << "the pattern and the mask share one size";
  ASSERT_EQ(pattern.size(), art.size());
  ASSERT_EQ(cover.size(), art.size());

  int worst = 0, revealed = 0, covered = 0;
  for (std::size_t i = 0; i < art.size(); i += 4) {
    // A mask byte of 0 leaves the cover whole and 255 removes it. For example, byte 51 gives m =
    // 0.2; over an opaque cover a = 0.8, so cover 200 on pattern 100 should come out as 200 * 0.8
    // + 100 * 0.2 = 180.
    const float m = saved[i] / 255.0f;
    const float a = cover[i + 3] / 255.0f * (1.0f - m);
    for (int c = 0; c < 3; ++c) {
      const float expected = cover[i + c] * a + pattern[i + c] * (1.0f - a);
      worst = std::max(worst, static_cast<int>(std::lround(std::abs(expected - art[i + c]))));
    }
    ASSERT_EQ(art[i + 3], 255);
    // The two counts show that the picture holds both fully scratched and untouched pixels.
    // Without them an export that ignored the mask could pass on a mask of one value.
    if (m == 1.0f) ++revealed;
    if (m == 0.0f) ++covered;
  }
  EXPECT_LE(worst, 2);
  EXPECT_GT(revealed, 0);
  EXPECT_GT(covered, 0);
}

// The screen says how an export went: the share toast, or the message of a
// failed share when the file cannot be written or the share sheet refuses it.
TEST_F(ArtworkExportTest, AnExportSaysOnTheScreenWhetherItWorked) {
  struct Case {
    const char* name;
    bool fileBlocked;
    bool sheetFails;
  };
  const Case cases[] = {
      {"exported", false, false},
      {"the artwork file cannot be written", true, false},
      {"the share sheet cannot take it", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pel::test::TempDataFolder data;
    shares_.shares.clear();
    shares_.failing = c.sheetFails;
    // A directory with something in it now stands at the artwork's own path, so no file can be
    // written there or moved over it.
    if (c.fileBlocked) std::filesystem::create_directories(pel::ArtworkExport::artworkPath() + "/in-the-way");
    open();
    strokeAcross(0.5f);
    // Errors from opening and scratching are dropped here, so the log check below speaks of the
    // export alone.
    log_.clear();
    tap("Canvas/RightTools/ExportButton");
    const bool worked = !c.fileBlocked && !c.sheetFails;
    EXPECT_EQ(shares_.shares.size(), worked ? 1u : 0u);
    EXPECT_EQ(shown("Canvas/Toast"), worked);
    if (worked) {
      EXPECT_EQ(object("Canvas/Toast")->getComponent<obj_toast>()->m_text->text, "Shared");
    }
    EXPECT_EQ(shown("Canvas/MessagePanel"), !worked);
    if (!worked) {
      EXPECT_EQ(object("Canvas/MessagePanel")->getComponent<obj_msgPanel>()->m_expText->text, "Failed to save data");
    }
    // Both failures show the same message to the player. Only the log tells them apart: the
    // not-written error with this path belongs to the blocked file, and a refusing share sheet
    // must not raise it.
    EXPECT_EQ(log_.hasError(pel::scratch_screen_log::kNotWritten, pel::ArtworkExport::artworkPath()), c.fileBlocked);
  }
  shares_.failing = false;
}

}  // namespace
}  // namespace scratch_test
