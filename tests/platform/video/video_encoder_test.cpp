// The film encoder: what it writes reads back as the frames given, the file
// is there only when complete, and every failure leaves nothing behind.
#include "platform/video/video_encoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/film_probe.h"
#include "platform/log/log.h"
#include "platform/video/video_log.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace {

using pel::VideoEncoder;

// A frame whose bottom half is red and top half blue, bottom row first.
std::vector<std::uint8_t> redUnderBlue(int width, int height) {
  // The cast comes first so that the whole product is computed as size_t and not as int.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      const bool bottom = y < height / 2;
      p[0] = bottom ? 230 : 20;
      p[1] = 20;
      p[2] = bottom ? 20 : 230;
      p[3] = 255;
    }
  return rgba;
}

// Compares bare file names directly inside the folder, so a leftover temporary file under another
// name is found too. With an empty keep, any entry at all fails. It does not prove that the kept
// file exists.
bool nothingBesides(const pel::test::TempFolder& folder, const std::string& keep = {}) {
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    if (entry.path().filename() != keep) return false;
  return true;
}

TEST(VideoEncoderTest, AFilmReadsBackWithItsSizeFramesDurationAndPictureTheRightWayUp) {
  pel::test::TempFolder folder;
  const std::string path = folder.file("film" + VideoEncoder::fileExtension());
  auto encoder = VideoEncoder::open(path, 96, 64, 30);
  ASSERT_TRUE(encoder);
  const auto frame = redUnderBlue(96, 64);
  // 45 frames at 30 per second give the 1.5 seconds expected below.
  for (int i = 0; i < 45; ++i) ASSERT_TRUE(encoder->addFrame(frame));
  EXPECT_FALSE(std::filesystem::exists(path)) << "the film appears only when it is complete";
  encoder->finish();
  ASSERT_EQ(encoder->state(), VideoEncoder::State::Done);
  EXPECT_EQ(encoder->frames(), 45);
  // The path was built with fileExtension(), so this also requires that extension to be .mp4.
  EXPECT_TRUE(nothingBesides(folder, "film.mp4"));

  const pel::test::FilmProbe film = pel::test::probeFilm(path);
  ASSERT_TRUE(film.readable);
  EXPECT_NE(film.container.find("mp4"), std::string::npos) << film.container;
  EXPECT_EQ(film.codec, "h264");
  EXPECT_EQ(film.width, 96);
  EXPECT_EQ(film.height, 64);
  EXPECT_EQ(film.frames, 45);
  EXPECT_NEAR(film.seconds, 1.5, 0.05);
  EXPECT_NEAR(film.framesPerSecond, 30.0, 0.01);
  ASSERT_EQ(film.firstFrameRgba.size(), 96u * 64u * 4u);
  // The probe's picture starts with the top row, the reverse of the frames handed in. Row 5 is
  // near the top and row 58 equally near the bottom (63 - 5), both at the middle column, 48. The
  // wide colour limits leave room for lossy compression: 230 may fall to 181 and 20 may rise to
  // 69.
  const std::uint8_t* top = &film.firstFrameRgba[(5 * 96 + 48) * 4];
  const std::uint8_t* bottom = &film.firstFrameRgba[(58 * 96 + 48) * 4];
  EXPECT_GT(top[2], 180);
  EXPECT_LT(top[0], 70);
  EXPECT_GT(bottom[0], 180);
  EXPECT_LT(bottom[2], 70);
}

TEST(VideoEncoderTest, SizesAFilmCannotHaveAreRefused) {
  pel::test::TempFolder folder;
  struct Case {
    int width, height, fps;
  };
  // Each case spoils one value and keeps the other two valid: zero width, negative height, odd
  // width, odd height, zero rate. A refusal thus points at that value alone.
  for (const Case c : {Case{0, 64, 30}, Case{96, -2, 30}, Case{95, 64, 30}, Case{96, 63, 30}, Case{96, 64, 0}}) {
    // Created anew for each case, so an error logged for an earlier one cannot satisfy the check.
    pel::LogCapture log;
    EXPECT_FALSE(VideoEncoder::open(folder.file("film.mp4"), c.width, c.height, c.fps))
        << c.width << " x " << c.height << " at " << c.fps;
    EXPECT_TRUE(log.hasError(pel::video_log::kBadSize));
  }
  EXPECT_TRUE(nothingBesides(folder));
}

TEST(VideoEncoderTest, AFolderThatIsNotThereIsAnErrorAndNoFile) {
  pel::test::TempFolder folder;
  pel::LogCapture log;
  EXPECT_FALSE(VideoEncoder::open(folder.file("missing/film.mp4"), 96, 64, 30));
  EXPECT_TRUE(log.hasError(pel::video_log::kNotCreated));
  // Also shows that the missing folder was not created on the way.
  EXPECT_TRUE(nothingBesides(folder));
}

TEST(VideoEncoderTest, AFrameOfTheWrongSizeFailsTheFilmAndLeavesNothing) {
  pel::test::TempFolder folder;
  auto encoder = VideoEncoder::open(folder.file("film.mp4"), 96, 64, 30);
  ASSERT_TRUE(encoder);
  pel::LogCapture log;
  // One row short: 24192 bytes where 96 x 64 needs 24576.
  EXPECT_FALSE(encoder->addFrame(std::vector<std::uint8_t>(96 * 63 * 4)));
  EXPECT_EQ(encoder->state(), VideoEncoder::State::Failed);
  EXPECT_TRUE(log.hasError(pel::video_log::kFrameRefused));
  EXPECT_FALSE(encoder->addFrame(redUnderBlue(96, 64))) << "a failed film takes no more frames";
  // Finishing must not turn a failed film into a finished one.
  encoder->finish();
  EXPECT_EQ(encoder->state(), VideoEncoder::State::Failed);
  EXPECT_TRUE(nothingBesides(folder));
}

TEST(VideoEncoderTest, AFilmAbandonedBeforeItsEndLeavesNothing) {
  pel::test::TempFolder folder;
  {
    // The encoder is destroyed at the end of this block without finish(), and its destructor has
    // to remove what was written. The folder can therefore be checked only after the block.
    auto encoder = VideoEncoder::open(folder.file("film.mp4"), 96, 64, 30);
    ASSERT_TRUE(encoder);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(encoder->addFrame(redUnderBlue(96, 64)));
  }
  EXPECT_TRUE(nothingBesides(folder));
}

TEST(VideoEncoderTest, AFullDiskFailsTheFilmAndLeavesNothing) {
  pel::test::TempFolder folder;
  const std::string path = folder.file("film.mp4");
  // Declared outside the block so that it records errors from opening, writing, finishing and
  // destruction alike.
  pel::LogCapture log;
  {
    // Declared before the encoder, so it is destroyed after it and the limit also covers the
    // encoder's clean-up.
    pel::test::FileSizeLimit full(4096);
    auto encoder = VideoEncoder::open(path, 320, 240, 30);
    // The limit may strike while opening, on some frame or only in finish(), when buffered data is
    // written out. Hence opening may fail here, and the result of addFrame is not checked.
    if (encoder) {
      // Noise does not compress, so the film outgrows the disk.
      std::vector<std::uint8_t> noise(320 * 240 * 4);
      std::uint32_t seed = 1;
      for (int i = 0; i < 30 && encoder->state() == VideoEncoder::State::Writing; ++i) {
        // A linear congruential generator whose unsigned arithmetic wraps at 32 bits. The top byte
        // is used because the low bits of such a generator repeat after short periods. The fixed
        // seed gives the same noise on every run; its first byte is 60 (1015568748 >> 24).
        for (auto& byte : noise) byte = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
        encoder->addFrame(noise);
      }
      encoder->finish();
      EXPECT_EQ(encoder->state(), VideoEncoder::State::Failed);
    }
  }
  // Which error is logged depends on the stage that hit the limit, so only its presence is
  // checked.
  EXPECT_GE(log.errorCodes().size(), 1u);
  EXPECT_TRUE(nothingBesides(folder));
}

}  // namespace
