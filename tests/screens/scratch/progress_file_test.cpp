// Saving and loading the scratched state through the confirmation panels.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/artwork.h"
#include "panels/obj_msgPanel.h"
#include "platform/render/png.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/random.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "platform/ui/rect_transform.h"
#include "panels/obj_msgPanel.h"
#include "panels/obj_toast.h"
#include "platform/ui/text.h"
#include "state/sealed_pair.h"
#include "support/small_disk.h"
#include "scratch_fixture.h"
#include "screens/scratch/scratch_screen_log.h"
#include "state/tile_pictures.h"

namespace scratch_test {
namespace {

// The red channel of a PNG file, bottom row first; empty when it is not one.
std::vector<int> pngRed(const std::string& path, int* width = nullptr, int* height = nullptr) {
  // A file that cannot be read and one that does not decode both give an empty vector and leave
  // width and height untouched. A comparison with a mask that has pixels therefore fails instead
  // of passing by accident.
  std::vector<std::uint8_t> bytes;
  if (!pel::files::readBytes(path, bytes)) return {};
  auto texture = pel::png::decodeTexture(bytes);
  if (!texture) return {};
  if (width) *width = texture->width();
  if (height) *height = texture->height();
  std::vector<int> red;
  const std::vector<std::uint8_t> rgba = texture->rgba8();
  // rgba8 holds four bytes per pixel, so a step of 4 from index 0 picks the red byte of each. The
  // result has one entry per pixel and can be compared directly with mask().
  for (std::size_t i = 0; i < rgba.size(); i += 4) red.push_back(rgba[i]);
  return red;
}

// True only for a PNG that decodes and whose bytes are all zero, alpha included. A missing or
// broken file gives false, so a save that wrote nothing cannot pass for a cleared cover.
bool allChannelsZero(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!pel::files::readBytes(path, bytes)) return false;
  auto texture = pel::png::decodeTexture(bytes);
  if (!texture) return false;
  for (std::uint8_t b : texture->rgba8())
    if (b != 0) return false;
  return true;
}

class ProgressFileTest : public ScratchScreenTest {
 protected:
  // An ASSERT in a helper returns from the helper only. If the panel does not open, the OK tap is
  // skipped, but the calling test runs on and its later checks fail too.
  void saveThroughThePanel() {
    tap(kRows + "SaveButton");
    ASSERT_TRUE(shown("Canvas/SavePanel"));
    tap("Canvas/SavePanel/Window/OKButton");
  }
  // The load button depends on the save flag, so a test that has not saved through the panel calls
  // util_SaveData::setSaveInfo before open().
  void loadThroughThePanel() {
    tap(kRows + "LoadButton");
    ASSERT_TRUE(shown("Canvas/LoadPanel"));
    tap("Canvas/LoadPanel/Window/OKButton");
  }
  // The result of the read is dropped, so use this to look for text that must be there. A missing
  // entry cannot be told from an unreadable file.
  std::string dataFileText() {
    std::string text;
    pel::files::readText(util_SaveData::dataFilePath(), text);
    return text;
  }
  // Counts regular files directly in the folder, not subfolders or what they hold. The iterator
  // throws when the path is not a folder, so a caller that is unsure checks first.
  int filesIn(const std::string& folder) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) n += e.is_regular_file() ? 1 : 0;
    return n;
  }
};

// The save dialog says "It replaces this picture's earlier save." only when
// there is one; without the note the window closes up around its title and
// buttons instead of keeping the note's empty place.
TEST_F(ProgressFileTest, TheSaveDialogsNoteShowsOnlyOverAnEarlierSaveAndLeavesNoGapWithout) {
  const std::string window = "Canvas/SavePanel/Window/";
  // Measures afresh on each call, because the window and its children move when the note comes or
  // goes. Screen y grows upwards: y is the lower edge and yMax() the upper one.
  const auto rect = [&](const std::string& path) {
    auto* r = object(path)->getComponent<pel::RectTransform>();
    return r->screenRect(r->eventCamera());
  };
  open();
  tap(kRows + "SaveButton");
  ASSERT_TRUE(shown("Canvas/SavePanel"));
  EXPECT_FALSE(shown(window + "Body"));
  const float heightWithout = rect("Canvas/SavePanel/Window").height;
  const float gapWithout = rect(window + "Title").y - rect(window + "CancelButton").yMax();
  tap(window + "CancelButton");
  tap(kRows + "SaveButton");
  EXPECT_EQ(rect("Canvas/SavePanel/Window").height, heightWithout) << "opening again does not shrink it again";
  // This first real save is the earlier save that the next opening must mention.
  tap(window + "OKButton");

  tap(kRows + "SaveButton");
  ASSERT_TRUE(shown(window + "Body"));
  EXPECT_EQ(object(window + "Body")->getComponent<pel::Text>()->text, "It replaces this picture's earlier save.");
  const pel::Rect note = rect(window + "Body"), title = rect(window + "Title"), cancel = rect(window + "CancelButton");
  EXPECT_LE(note.yMax(), title.y) << "the note lies under the title";
  EXPECT_GE(note.y, cancel.yMax()) << "and over the buttons";
  EXPECT_GT(rect("Canvas/SavePanel/Window").height, heightWithout + note.height * 0.9f);

  EXPECT_GT(gapWithout, 0.0f) << "without the note, title and buttons do not touch";
  EXPECT_LT(gapWithout, note.height) << "and no place for a note is left between them";
  // Compares the two layouts with a tenth of the note's height as tolerance. With a note 40 high
  // and 60 between title and buttons, the gap without the note must be below 60 - 36 = 24.
  EXPECT_LT(gapWithout, title.y - cancel.yMax() - note.height * 0.9f);
}

TEST_F(ProgressFileTest, SaveWritesTheMaskSetsTheFlagAndShowsTheLoadButton) {
  open();
  strokeAcross(0.5f);
  saveThroughThePanel();

  EXPECT_FALSE(shown("Canvas/SavePanel"));
  int width = 0, height = 0;
  // Both sides run bottom row first, so they compare element by element. The size is checked
  // separately because a flat list of the same length could also come from a picture of another
  // shape.
  EXPECT_EQ(pngRed(stateFile(), &width, &height), mask());
  EXPECT_EQ(width, 720);
  EXPECT_EQ(height, 1080);
  // The flag is checked twice, in memory here and in the data file's text below, since the save
  // has to write it out without waiting for the screen to be left.
  EXPECT_EQ(util_SaveData::chkSaveInfo(100000), 1);
  EXPECT_NE(dataFileText().find("\"i100000isImgSave\":1"), std::string::npos);
  EXPECT_TRUE(shown(kRows + "LoadButton"));

  // A second save replaces the first: one file, holding the cleared cover.
  card()->ClearInstantly();
  saveThroughThePanel();
  EXPECT_TRUE(allChannelsZero(stateFile()));
  EXPECT_EQ(filesIn(pel::paths::dataFolder() + "/STex"), 1);
  EXPECT_EQ(log_.errorCount(), 0);
}

// The save also writes the gallery's tile picture: the full-size artwork
// (pattern through the mask, cover where it is kept) at a third of its size.
TEST_F(ProgressFileTest, SaveWritesTheTilePictureOfWhatTheCardShows) {
  open();
  strokeAcross(0.5f);
  strokeAcross(0.3f, 0.1f, 0.5f);
  saveThroughThePanel();
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(pel::files::readBytes(pel::tilePicturePath(100000), bytes));
  const auto tile = pel::png::decodeTexture(bytes);
  ASSERT_TRUE(tile);
  ASSERT_EQ(tile->width(), pel::kTileWidth);
  ASSERT_EQ(tile->height(), pel::kTileHeight);
  const auto artwork =
      pel::composeArtwork(*card(), object("Background")->getComponent<pel::SpriteRenderer>()->sprite()->texture());
  ASSERT_TRUE(artwork);
  ASSERT_EQ(artwork->width(), 3 * pel::kTileWidth);
  // Each tile pixel against the mean of its 3 x 3 artwork block: close
  // everywhere, and scratched blocks show the pattern, not the dark cover.
  const std::vector<std::uint8_t> small = tile->rgba8(), large = artwork->rgba8();
  double worst = 0.0, total = 0.0;
  for (int y = 0; y < pel::kTileHeight; ++y)
    for (int x = 0; x < pel::kTileWidth; ++x)
      for (int c = 0; c < 3; ++c) {
        double mean = 0.0;
        for (int dy = 0; dy < 3; ++dy)
          for (int dx = 0; dx < 3; ++dx)
            mean += large[(static_cast<std::size_t>(3 * y + dy) * artwork->width() + 3 * x + dx) * 4 + c] / 9.0;
        const double diff = std::abs(mean - small[(static_cast<std::size_t>(y) * pel::kTileWidth + x) * 4 + c]);
        worst = std::max(worst, diff);
        total += diff;
      }
  EXPECT_LT(total / (pel::kTileWidth * pel::kTileHeight * 3.0), 4.0);
  EXPECT_LT(worst, 96.0);
  EXPECT_EQ(log_.errorCount(), 0);
}

TEST_F(ProgressFileTest, ASavedStateComesBackAfterARestartAndTheLoadRunsTheInterstitialDecision) {
  open();
  strokeAcross(0.3f);
  saveThroughThePanel();
  const std::vector<int> saved = mask();
  strokeAcross(0.7f);  // not saved: discarded with the restart

  pel::random::script({100});  // the reopening's own decision: video path
  tap(kRows + "RestartButton");
  tap("Canvas/LeavePanel/Window/DiscardButton");
  frame();
  ASSERT_TRUE(allZero(mask()));
  ASSERT_TRUE(shown(kRows + "LoadButton"));
  const int videoBefore = videoLoads(), networkBefore = networkInterstitials();

  pel::random::script({950});
  loadThroughThePanel();
  EXPECT_FALSE(shown("Canvas/LoadPanel"));
  EXPECT_EQ(mask(), saved);
  EXPECT_EQ(networkInterstitials(), networkBefore + 1);
  EXPECT_EQ(videoLoads(), videoBefore);
  EXPECT_EQ(card()->ScratchSurface->mainTexture(), spriteTexture("Surface/100000"));
  // The loaded mask scratches on as usual.
  strokeAcross(0.7f);
  EXPECT_EQ(maskAt(0.5f, 0.7f), 255);
}

TEST_F(ProgressFileTest, ALoadChangesOnlyTheMaskUnderThePlainCoverInEraserMode) {
  open();
  tap(kRows + "HidePictureButton");
  strokeAcross(0.5f);
  saveThroughThePanel();
  const std::vector<int> saved = mask();
  // Empties the mask after the save, so that the saved strokes can only come back through the
  // load. The eraser, brush size and pattern set next all differ from the state at saving, which
  // would expose a load that resets them.
  card()->ClearInstantly();
  tap(kRows + "EraserButton");
  card()->BrushScale = glm::vec2(1.3f);
  tap(kRows + "PatternButton");
  // Choosing a pattern makes an interstitial decision of its own, so it gets its own scripted
  // draw, apart from the one for the load below.
  pel::random::script({100});
  tap("Canvas/PatternPanel/Window/Grid/Tile200003");
  const auto background = object("Background")->getComponent<pel::SpriteRenderer>()->sprite();

  pel::random::script({100});
  loadThroughThePanel();
  EXPECT_EQ(mask(), saved);
  EXPECT_EQ(card()->ScratchSurface->mainTexture(), spriteTexture("blckCover"));
  EXPECT_TRUE(shown(kRows + "ShowPictureButton"));
  EXPECT_EQ(card()->Mode(), ScratchMode::Restore);
  EXPECT_EQ(card()->BrushScale, glm::vec2(1.3f));
  EXPECT_EQ(object("Background")->getComponent<pel::SpriteRenderer>()->sprite(), background);
  // Still the eraser: a stroke paints the cover back.
  strokeAcross(0.5f, 0.4f, 0.6f);
  EXPECT_EQ(maskAt(0.5f, 0.5f), 0);
  // The eraser stroke covers only the middle, from 0.4 to 0.6. The point at 0.25 lies outside it
  // and must keep its loaded value.
  EXPECT_EQ(maskAt(0.25f, 0.5f), 255);
  // The picture comes back over the loaded strokes.
  tap(kRows + "ShowPictureButton");
  EXPECT_EQ(card()->ScratchSurface->mainTexture(), spriteTexture("Surface/100000"));
  EXPECT_EQ(maskAt(0.25f, 0.5f), 255);
}

TEST_F(ProgressFileTest, ASavedStateOfAnotherSizeIsStretchedOverTheMask) {
  util_SaveData::setSaveInfo(100000);
  auto half = pel::ReadableTexture::create(2, 2);
  half->setRgba8(std::vector<std::uint8_t>{255, 255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0});
  pel::files::createFolder(pel::paths::dataFolder() + "/STex");
  ASSERT_TRUE(pel::files::writeBytes(stateFile(), pel::png::encode(*half)));
  open();

  loadThroughThePanel();
  EXPECT_EQ(maskAt(0.1f, 0.5f), 255);
  EXPECT_EQ(maskAt(0.9f, 0.5f), 0);
}

TEST_F(ProgressFileTest, CancelInEitherPanelChangesNothingButThePanel) {
  struct Case {
    const char* name;
    const char* button;
    const char* panel;
  };
  const Case cases[] = {{"save", "SaveButton", "Canvas/SavePanel"}, {"load", "LoadButton", "Canvas/LoadPanel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    util_SaveData::setSaveInfo(100000);  // the load button is shown
    pel::files::createFolder(pel::paths::dataFolder() + "/STex");
    const auto earlier = pel::png::encode(*pel::ReadableTexture::create(4, 4));
    pel::files::writeBytes(stateFile(), earlier);
    open();
    strokeAcross(0.5f);
    const std::vector<int> before = mask();
    const auto calls = network_.calls().size();
    const int videoBefore = videoLoads();

    tap(kRows + c.button);
    ASSERT_TRUE(shown(c.panel));
    tap(std::string(c.panel) + "/Window/CancelButton");
    EXPECT_FALSE(shown(c.panel));
    EXPECT_EQ(mask(), before);
    std::vector<std::uint8_t> file;
    pel::files::readBytes(stateFile(), file);
    EXPECT_EQ(file, earlier);
    EXPECT_FALSE(pel::files::fileExists(util_SaveData::dataFilePath()));
    EXPECT_EQ(network_.calls().size(), calls);
    EXPECT_EQ(videoLoads(), videoBefore);
  }
}

TEST_F(ProgressFileTest, ASaveThatCannotBeWrittenStopsWithAnErrorLineAndSetsNoFlag) {
  struct Case {
    const char* name;
    pel::LogCode error;
  };
  const Case cases[] = {
      {"STex is a file, so the folder cannot be made", pel::scratch_screen_log::kFolderNotMade},
      {"the state file's name is taken by a folder", pel::scratch_screen_log::kNotWritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pel::test::TempDataFolder data;
    util_SaveData::g_itemInfoStrArr = util_SaveData::defaultRecords();
    if (c.error == pel::scratch_screen_log::kFolderNotMade)
      pel::files::writeText(pel::paths::dataFolder() + "/STex", "in the way");
    else
      pel::files::createFolder(stateFile() + "/inside");
    open();
    strokeAcross(0.5f);
    log_.clear();
    saveThroughThePanel();

    EXPECT_EQ(log_.errorCount(c.error), 1);
    EXPECT_EQ(util_SaveData::chkSaveInfo(100000), 0);
    EXPECT_FALSE(pel::files::fileExists(util_SaveData::dataFilePath()));
    EXPECT_FALSE(shown(kRows + "LoadButton"));
    if (pel::files::folderExists(pel::paths::dataFolder() + "/STex")) {
      EXPECT_EQ(filesIn(pel::paths::dataFolder() + "/STex"), 0);  // no temporary file left
    }
  }
}

// Files may grow to `bytes` while it lives (writes past it fail with EFBIG
// instead of raising SIGXFSZ), as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    // Ignored before the limit is lowered, because the default action of SIGXFSZ ends the process.
    // The destructor goes the other way round and restores the limit first.
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_;
    // Only the soft limit changes. A process without privileges may raise that again up to the
    // hard limit, but could not raise a lowered hard limit. The limit holds for the whole process,
    // log files included, so keep the scope short.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  sighandler_t previousHandler_ = SIG_DFL;
};

TEST_F(ProgressFileTest, ASaveThatFailsPartWayKeepsThePreviousStateWhole) {
  open();
  strokeAcross(0.5f);
  saveThroughThePanel();
  std::vector<std::uint8_t> previous;
  ASSERT_TRUE(pel::files::readBytes(stateFile(), previous));

  for (float v : {0.2f, 0.35f, 0.65f, 0.8f}) strokeAcross(v);  // a larger file than the first
  {
    FileSizeLimit limit(previous.size() + 16);
    log_.clear();
    saveThroughThePanel();
  }
  EXPECT_EQ(log_.errorCount(pel::scratch_screen_log::kNotWritten), 1);
  std::vector<std::uint8_t> after;
  ASSERT_TRUE(pel::files::readBytes(stateFile(), after));
  EXPECT_EQ(after, previous);
  EXPECT_EQ(filesIn(pel::paths::dataFolder() + "/STex"), 1);  // the temporary file is gone
}

// On a real small disk, at every amount of free room, a save either works
// and says "Saved" (and comes back after a restart), or says on the screen
// that it did not and leaves everything as it was: the earlier state file,
// the item save data on disk and in memory, the load button.
TEST_F(ProgressFileTest, ASaveOnANearlyFullDiskSaysWhatHappenedAndKeepsTheEarlierSave) {
  pel::test::SmallDisk disk(data_.path(), 384);
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << disk.why();
  const std::string failedText = "Not saved. There may be too little room on this device; anything saved before is kept.";
  auto messageShown = [&] {
    auto* panel = object("Canvas/MessagePanel")->getComponent<obj_msgPanel>();
    return shown("Canvas/MessagePanel") && panel->m_expText && panel->m_expText->text == failedText;
  };
  auto toastSaysSaved = [&] {
    auto* toast = object("Canvas/Toast")->getComponent<obj_toast>();
    return shown("Canvas/Toast") && toast->m_text && toast->m_text->text == "Saved";
  };
  int failures = 0, successes = 0;
  for (const bool earlierSave : {false, true}) {
    for (const std::uint64_t freeKb : {0, 4, 12, 24, 60, 160}) {
      SCOPED_TRACE(std::string(earlierSave ? "over an earlier save, " : "first save, ") + std::to_string(freeKb) + " KB free");
      disk.clear();
      pel::prefs().deleteAll();
      util_SaveData::g_itemInfoStrArr = util_SaveData::defaultRecords();
      open();
      std::vector<std::uint8_t> earlierFile;
      std::vector<int> earlierMask;
      if (earlierSave) {
        strokeAcross(0.5f);
        saveThroughThePanel();
        ASSERT_TRUE(toastSaysSaved());
        ASSERT_TRUE(pel::files::readBytes(stateFile(), earlierFile));
        earlierMask = mask();
        object("Canvas/Toast")->setActive(false);
      }
      for (float v : {0.2f, 0.35f, 0.65f, 0.8f}) strokeAcross(v);
      const std::vector<int> newMask = mask();
      disk.leaveFree(freeKb * 1024);
      log_.clear();
      saveThroughThePanel();

      const bool saved = toastSaysSaved();
      EXPECT_NE(saved, messageShown()) << "exactly one of the toast and the message";
      saved ? ++successes : ++failures;
      if (saved) {
        EXPECT_EQ(pngRed(stateFile()), newMask);
      } else {
        EXPECT_GE(log_.errorCount(), 1);
        std::vector<std::uint8_t> file;
        EXPECT_EQ(pel::files::readBytes(stateFile(), file), earlierSave);
        EXPECT_EQ(file, earlierFile);
        EXPECT_EQ(util_SaveData::chkSaveInfo(100000), earlierSave ? 1 : 0);
        EXPECT_EQ(shown(kRows + "LoadButton"), earlierSave);
      }
      // The app starts again: what the screen said is what is there.
      util_SaveData::g_itemInfoStrArr = util_SaveData::defaultRecords();
      util_SaveData::loadData();
      const bool offered = saved || earlierSave;
      EXPECT_EQ(util_SaveData::chkSaveInfo(100000), offered ? 1 : 0);
      open();
      EXPECT_EQ(shown(kRows + "LoadButton"), offered);
      if (offered) {
        loadThroughThePanel();
        EXPECT_EQ(mask(), saved ? newMask : earlierMask);
      }
    }
  }
  EXPECT_GT(failures, 0);
  EXPECT_GT(successes, 0);
}

// The state file is removed or damaged while the screen is open: the load
// leaves the card as it is, says so, and the load button goes; a reopening
// offers no load of a file that is not a whole PNG.
TEST_F(ProgressFileTest, ALoadOfAFileThatIsNotAValidPngLeavesTheCardAndRequestsNoAd) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;  // empty: no file at all
    pel::LogCode error;
    bool offeredOnReopen;
  };
  auto mask4 = pel::ReadableTexture::create(4, 4);
  std::vector<std::uint8_t> png = pel::png::encode(*mask4);
  const std::vector<std::uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
  // No mask of the card is larger than its picture, so neither is a state.
  open();
  const glm::ivec2 picture(card()->imageSize);
  const auto wider = pel::png::encode(*pel::ReadableTexture::create(picture.x + 1, 1));
  const auto higher = pel::png::encode(*pel::ReadableTexture::create(1, picture.y + 1));
  const Case cases[] = {
      {"missing file", {}, pel::scratch_screen_log::kNotRead, false},
      {"not a PNG", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, pel::scratch_screen_log::kStateNotUsable, false},
      {"truncated PNG", truncated, pel::scratch_screen_log::kStateNotUsable, false},
      {"wider than the card's picture", wider, pel::scratch_screen_log::kStateNotUsable, true},
      {"higher than the card's picture", higher, pel::scratch_screen_log::kStateNotUsable, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    util_SaveData::setSaveInfo(100000);
    pel::files::createFolder(pel::paths::dataFolder() + "/STex");
    ASSERT_TRUE(pel::files::writeBytes(stateFile(), png));
    open();
    ASSERT_TRUE(shown(kRows + "LoadButton"));
    pel::files::deleteFile(stateFile());
    if (!c.bytes.empty()) pel::files::writeBytes(stateFile(), c.bytes);
    strokeAcross(0.5f);
    const std::vector<int> before = mask();
    const auto renderTarget = card()->RenderTarget;
    const auto calls = network_.calls().size();
    const int videoBefore = videoLoads();
    log_.clear();

    loadThroughThePanel();
    EXPECT_FALSE(shown("Canvas/LoadPanel"));
    EXPECT_EQ(log_.errorCount(c.error), 1);
    EXPECT_EQ(card()->RenderTarget, renderTarget);  // not re-initialised
    EXPECT_EQ(mask(), before);
    EXPECT_EQ(network_.calls().size(), calls);
    EXPECT_EQ(videoLoads(), videoBefore);
    EXPECT_TRUE(shown("Canvas/MessagePanel"));
    EXPECT_EQ(object("Canvas/MessagePanel")->getComponent<obj_msgPanel>()->m_expText->text,
              "This save could not be read. It may have been removed or damaged.");
    EXPECT_FALSE(shown(kRows + "LoadButton"));
    open();
    EXPECT_EQ(shown(kRows + "LoadButton"), c.offeredOnReopen);
  }
}

}  // namespace
}  // namespace scratch_test
