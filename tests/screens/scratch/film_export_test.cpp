// "Film": the time-lapse filmed and shared, the picture left as it was, and
// a clear word on the toast when there is nothing to film or it fails.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/artwork.h"
#include "panels/obj_toast.h"
#include "platform/render/sprite_renderer.h"
#include "platform/storage/paths.h"
#include "platform/ui/text.h"
#include "platform/video/video_log.h"
#include "scratch_fixture.h"
#include "screens/scratch/film_export.h"
#include "screens/scratch/time_lapse.h"
#include "support/file_size_limit.h"
#include "share/share_texts.h"
#include "support/film_probe.h"

namespace scratch_test {
namespace {

const std::string kFilmButton = "Canvas/RightTools/FilmButton";

class FilmExportTest : public ScratchScreenTest {
 protected:
  pel::FilmExport& film() { return *object("Controller")->getComponent<pel::FilmExport>(); }
  pel::TimeLapse& lapse() { return *object("Controller")->getComponent<pel::TimeLapse>(); }
  std::string toast() { return object("Canvas/Toast/Label")->getComponent<pel::Text>()->text; }
  // Presses Film and runs frames until the film is made or given up; the
  // replay steps seen (one film frame each).
  int filmToTheEnd() {
    // Filming and replaying are both watched because the film goes on after the replay ends, while
    // it holds the finished picture. A step is counted before its frame runs, so the frame in
    // which the replay ends is counted too.
    tap(kFilmButton);
    int steps = 0;
    while ((film().filming() || lapse().replaying()) && steps < 3000) {
      if (lapse().replaying()) ++steps;
      frame();
    }
    return steps;
  }
  // The strokes cover both modes, so a replay has to follow the change to restoring and back. The
  // pen is chosen again at the end, leaving the screen in its starting mode.
  void scratchAFewStrokes() {
    strokeAcross(0.5f);
    strokeAcross(0.3f, 0.1f, 0.9f);
    tap(kRows + "EraserButton");
    strokeAcross(0.45f, 0.3f, 0.7f);
    tap(kRows + "PenButton");
  }
};

TEST_F(FilmExportTest, TheFilmIsTheReplayAtThirtyFramesASecondEndingOnTheFinishedPictureAndIsShared) {
  open();
  scratchAFewStrokes();
  // The mask is copied before filming, because the replay draws on the same card and has to leave
  // it exactly like this.
  const std::vector<int> made = mask();
  const int steps = filmToTheEnd();
  ASSERT_GT(steps, 0);

  EXPECT_EQ(mask(), made) << "the picture is back as the player made it";
  EXPECT_TRUE(card()->InputEnabled);
  ASSERT_EQ(shares_.shares.size(), 1u);
  EXPECT_EQ(shares_.shares[0].imagePath, pel::FilmExport::filmPath());
  EXPECT_EQ(shares_.shares[0].text, pel::kScratchShareText);
  EXPECT_EQ(toast(), pel::kFilmSharedText);

  const pel::test::FilmProbe probe = pel::test::probeFilm(pel::FilmExport::filmPath());
  ASSERT_TRUE(probe.readable);
  EXPECT_EQ(probe.codec, "h264");
  // Clearing the lowest bit rounds an odd size down to an even one, as H.264 video with halved
  // colour planes needs: 721 becomes 720, and 720 stays.
  EXPECT_EQ(probe.width, card()->RenderTarget->width() & ~1);
  EXPECT_EQ(probe.height, card()->RenderTarget->height() & ~1);
  EXPECT_NEAR(probe.framesPerSecond, 30.0, 0.01);
  // A frame per replay step, then a second of the finished picture.
  EXPECT_GT(probe.frames, 30);
  EXPECT_LE(probe.frames, steps + 30);
  EXPECT_NEAR(probe.seconds, probe.frames / 30.0, 0.05);
  EXPECT_LE(probe.seconds, 15.0);
  EXPECT_TRUE(log_.errorCodes().empty());

  // It ends on the picture as made (the artwork, top row first in the film),
  // and starts on one with much more of the cover left.
  const auto artwork = pel::composeArtwork(*card(), object("Background")->getComponent<pel::SpriteRenderer>()->sprite()->texture());
  ASSERT_TRUE(artwork);
  const std::vector<std::uint8_t> made_rgba = artwork->rgba8();
  const int w = probe.width, h = probe.height, aw = artwork->width();
  // The mean difference per colour channel, in levels of 0 to 255, with alpha left out. The film's
  // rows run from the top and the artwork's from the bottom, so with h = 1080 film row 0 is
  // compared with artwork row 1079. Each picture steps by its own width, as the film may be a
  // column narrower.
  auto difference = [&](const std::vector<std::uint8_t>& filmed) {
    double sum = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c)
          sum += std::abs(int(filmed[(std::size_t(y) * w + x) * 4 + c]) -
                          int(made_rgba[(std::size_t(h - 1 - y) * aw + x) * 4 + c]));
    return sum / (double(w) * h * 3);
  };
  // Video compression is lossy, so the last frame need only be close. The first must be at least 4
  // levels further off, which a film of one still picture would fail.
  EXPECT_LT(difference(probe.lastFrameRgba), 4.0);
  EXPECT_GT(difference(probe.firstFrameRgba), difference(probe.lastFrameRgba) + 4.0);
}

TEST_F(FilmExportTest, NothingRecordedSaysSoAndMakesNoFilm) {
  open();
  tap(kFilmButton);
  // A few frames pass before the checks, so a film or replay that started late would be seen.
  frame(3);
  EXPECT_FALSE(film().filming());
  EXPECT_FALSE(lapse().replaying());
  EXPECT_EQ(toast(), pel::kNothingToFilmText);
  EXPECT_TRUE(shares_.shares.empty());
  EXPECT_FALSE(std::filesystem::exists(pel::FilmExport::filmPath()));
}

TEST_F(FilmExportTest, AFullDiskSaysTheFilmFailedLeavesNoFileAndThePictureAsItWas) {
  open();
  scratchAFewStrokes();
  const std::vector<int> made = mask();
  {
    // The limit holds only inside this block. It covers the whole filming and is gone before the
    // results are checked.
    pel::test::FileSizeLimit full(2048);
    filmToTheEnd();
  }
  EXPECT_EQ(mask(), made);
  EXPECT_TRUE(card()->InputEnabled);
  EXPECT_EQ(toast(), pel::kFilmFailedText);
  EXPECT_TRUE(shares_.shares.empty());
  EXPECT_GE(log_.errorCodes().size(), 1u);
  // Searching for the word in every name catches a partly written or temporary film as well as one
  // under its final name.
  for (const auto& entry : std::filesystem::directory_iterator(pel::paths::dataFolder()))
    EXPECT_EQ(entry.path().filename().string().find("film"), std::string::npos) << entry.path();
}

TEST_F(FilmExportTest, AShareSheetThatDoesNotTakeTheFilmIsSaidSo) {
  open();
  scratchAFewStrokes();
  // The film itself can still be made here; only handing it over fails, so the toast has its own
  // text, different from that of a failed film.
  shares_.failing = true;
  filmToTheEnd();
  EXPECT_EQ(toast(), pel::kFilmNotSharedText);
  EXPECT_TRUE(shares_.shares.empty());
}

TEST_F(FilmExportTest, FilmDoesNothingWhileAReplayRuns) {
  open();
  scratchAFewStrokes();
  tap("Canvas/RightTools/ReplayButton");
  // The replay must really be running when Film is pressed, or the test would not reach the case
  // it is about.
  ASSERT_TRUE(lapse().replaying());
  tap(kFilmButton);
  EXPECT_FALSE(film().filming());
  while (lapse().replaying()) frame();
  // Checked after the replay has run out, so a press that was merely put off until then would show
  // up as a share.
  EXPECT_TRUE(shares_.shares.empty());
}

}  // namespace
}  // namespace scratch_test
