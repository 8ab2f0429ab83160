// Erase progress: the GPU measure against the CPU mean of the read-back mask
// on random masks, the cut-off variant, and completion.
#include "engine/erase_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/render/region_copy.h"

#include "card_fixture.h"

namespace engine_test {
namespace {

constexpr float kStep = 1.0f / 255.0f;
// The measure is exact up to its final 8-bit value: the true mean rounded to
// the nearest step.
constexpr float kRounding = 0.5f / 255.0f + 1e-6f;

// Mean red value of the card's mask as read back, counting only the pixels
// `counted` accepts; 0 when none is counted.
float cpuMean(ScratchCard& card, const std::function<bool(int, int)>& counted = {}) {
  const auto copy = card.GetScratchTexture();
  const std::vector<std::uint8_t> bytes = copy->rgba8();
  double sum = 0.0;
  long count = 0;
  for (int y = 0; y < copy->height(); ++y)
    for (int x = 0; x < copy->width(); ++x) {
      if (counted && !counted(x, y)) continue;
      // Four bytes per pixel, red first: on a 96-wide mask, pixel (64, 1) is read at (96 + 64) * 4
      // = 640. The sum is a double because a full 1024 x 1024 mask adds up to about 267 million,
      // past the range where a float holds every integer.
      sum += bytes[(static_cast<size_t>(y) * copy->width() + x) * 4];
      ++count;
    }
  return count == 0 ? 0.0f : static_cast<float>(sum / (255.0 * count));
}

// Rising: rows rise from 0 to about 255 (with random low bits), so that a sum
// taken over the wrong rows shows.
enum class Fill { Uniform, Sparse, NearlyFull, Rising };

struct MaskCase {
  const char* name;
  int width, height;
  Quality quality;
  Fill fill;
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

glm::u8vec4 randomValue(std::mt19937& rng, Fill fill, int y, int height) {
  std::uniform_int_distribution<int> byte(0, 255), percent(0, 999);
  int v = byte(rng);
  if (fill == Fill::Rising) v = std::min(255, y * 240 / std::max(1, height - 1) + v / 16);
  if (fill == Fill::Sparse) v = percent(rng) < 5 ? v : 0;
  if (fill == Fill::NearlyFull) v = percent(rng) < 2 ? v : 255;
  return glm::u8vec4(static_cast<std::uint8_t>(v));
}

class ProgressAccuracy : public CardTest, public ::testing::WithParamInterface<MaskCase> {};
class ProgressAccuracyAfterChanges : public CardTest {};

TEST_P(ProgressAccuracy, IsTheMeanOfTheMaskRoundedToTheNearestStep) {
  const MaskCase& c = GetParam();
  Screen s;
  s.cover = pel::Sprite::create(solidTexture(c.width, c.height, {40, 40, 40, 255}));
  s.card = {{"RenderTargetQuality", static_cast<int>(c.quality)}};
  open(s);
  std::mt19937 rng(static_cast<unsigned>(c.width * 7919 + c.height));
  const int mw = card_->RenderTarget->width(), mh = card_->RenderTarget->height();
  for (int round = 0; round < 3; ++round) {
    auto content = paintedTexture(mw, mh, [&](int, int y) { return randomValue(rng, c.fill, y, mh); });
    content->setFilterMode(pel::FilterMode::Point);
    card_->SetScratchTexture2(content);
    progress_->UpdateProgress();
    EXPECT_NEAR(progress_->GetProgress(), cpuMean(*card_), kRounding) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Masks, ProgressAccuracy,
    ::testing::Values(MaskCase{"square_128", 128, 128, Quality::High, Fill::Uniform},
                      MaskCase{"odd_sizes_257x131", 257, 131, Quality::High, Fill::Uniform},
                      MaskCase{"sparse_1000x750_medium", 1000, 750, Quality::Medium, Fill::Sparse},
                      MaskCase{"nearly_full_1024_high", 1024, 1024, Quality::High, Fill::NearlyFull},
                      MaskCase{"single_pixel", 4, 4, Quality::Low, Fill::Uniform},
                      MaskCase{"thin_strip_3x200", 3, 200, Quality::High, Fill::Uniform},
                      // Enough blocks that the bands of sums grow taller than four rows.
                      MaskCase{"taller_bands_2048", 2048, 2048, Quality::High, Fill::Rising}),
    [](const auto& info) { return std::string(info.param.name); });

// Each measure after the first sums again only the blocks the mask changed
// in since the one before: strokes, holes, a fill, an upload and region
// copies (as an undo writes) between measures must all be seen.
TEST_F(ProgressAccuracyAfterChanges, FollowsEveryKindOfChangeBetweenMeasures) {
  Screen s;
  s.cover = pel::Sprite::create(solidTexture(300, 260, {40, 40, 40, 255}));
  // Alpha climbs along the diagonal from 0 to 8 * 30 = 240, which fits a byte and makes the stamps
  // soft rather than all or nothing.
  s.brush = paintedTexture(16, 16, [](int x, int y) {
    return glm::u8vec4(255, 255, 255, static_cast<std::uint8_t>(8 * (x + y)));
  });
  open(s);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> at(-20.0f, 320.0f);
  // Each call also sets the baseline for the next one: a change the measure overlooks leaves an
  // old block sum behind, which the full CPU mean can expose.
  const auto measured = [&](const char* after) {
    progress_->UpdateProgress();
    EXPECT_NEAR(progress_->GetProgress(), cpuMean(*card_), kRounding) << "after " << after;
  };
  measured("nothing yet");
  for (int round = 0; round < 4; ++round) {
    card_->ScratchLine({at(rng), at(rng)}, {at(rng), at(rng)});
    measured("a line");
    card_->ScratchHole({at(rng), at(rng)});
    card_->ScratchHole({at(rng), at(rng)});
    measured("two holes");
  }
  const auto shadow = pel::RenderTarget::create(card_->RenderTarget->width(), card_->RenderTarget->height());
  // Keeps the mask as it was before the Restore stroke, so that part of it can be written back
  // below without a drawing call on the card.
  pel::copyRegion(*card_->RenderTarget, {0, 0, 300, 260}, *shadow, {0, 0});
  card_->SetMode(ScratchMode::Restore);
  card_->ScratchLine({0, 130}, {300, 130});
  measured("painting back");
  pel::copyRegion(*shadow, {100, 40, 60, 90}, *card_->RenderTarget, {100, 40});
  measured("a region copied back");
  card_->FillInstantly();
  measured("a fill");
  std::vector<std::uint8_t> pixels(300 * 260 * 4, 0);
  // i moves by 4, which shares no factor with 7, so pixels 0, 7, 14 and so on get 200 and the rest
  // 9: a mean of about (200 + 6 * 9) / 7 = 36.3 steps.
  for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = pixels[i + 3] = i % 7 == 0 ? 200 : 9;
  card_->SetScratchPixels(pixels, 300, 260);
  measured("an upload");
  card_->SetMode(ScratchMode::Erase);
  card_->ScratchLine({10, 10}, {290, 250});
  measured("a last line");
}

class ProgressCutOffTest : public CardTest {
 protected:
  // A 96 x 64 cover whose left third is transparent and whose middle third
  // is faint (alpha 0.2, below the cut-off); only the right third counts.
  void SetUp() override {
    CardTest::SetUp();
    Screen s;
    auto cover = paintedTexture(96, 64, [](int x, int) {
      return glm::u8vec4(200, 200, 200, x < 32 ? 0 : x < 64 ? 51 : 255);
    });
    s.cover = pel::Sprite::create(cover);
    s.manager = {{"ScratchSurfaceSpriteHasAlpha", true}};
    open(s);
    // On another shader the tests would say nothing about the cut-off. A fatal failure in SetUp
    // also skips the test body.
    ASSERT_EQ(card_->Progress->shader(), manager_->MaskProgressCutOffShader);
    card_->SetScratchTexture(cover);  // as the scratch screen does: the cover is also the progress source
  }
  // Mirrors the cover's opaque third. It takes mask coordinates, so it holds only while mask and
  // cover have the same size.
  static bool counted(int x, int) { return x >= 64; }
};

TEST_F(ProgressCutOffTest, TransparentAreasAreLeftOutOfTheFraction) {
  std::mt19937 rng(5);
  for (int round = 0; round < 3; ++round) {
    auto content = paintedTexture(96, 64, [&](int, int y) { return randomValue(rng, Fill::Uniform, y, 64); });
    content->setFilterMode(pel::FilterMode::Point);
    card_->SetScratchTexture2(content);
    progress_->UpdateProgress();
    EXPECT_NEAR(progress_->GetProgress(), cpuMean(*card_, counted), kRounding) << "round " << round;
  }
}

TEST_F(ProgressCutOffTest, ScratchingAllOfThePictureCompletesIt) {
  float completed = -1.0f;
  progress_->OnCompleted.add([&completed](float v) { completed = v; });
  // Everything under the picture scratched, nothing where it is transparent.
  auto content = paintedTexture(96, 64, [](int x, int) { return glm::u8vec4(x >= 64 ? 255 : 0); });
  content->setFilterMode(pel::FilterMode::Point);
  card_->SetScratchTexture2(content);
  progress_->UpdateProgress();
  // Over the whole mask the mean would be 2048 / 6144, a third; only with the other two thirds
  // left out is it exactly 1.
  EXPECT_EQ(progress_->GetProgress(), 1.0f);
  EXPECT_EQ(completed, 1.0f);
}

class ProgressCompletionTest : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    open();
    progress_->OnProgress.add([this](float v) { progressEvents_.push_back(v); });
    // This listener does more than record: with one attached, measuring stops at completion, and
    // ProgressWithoutCompletionTest shows the difference.
    progress_->OnCompleted.add([this](float v) { completedEvents_.push_back(v); });
  }
  std::vector<float> progressEvents_, completedEvents_;
};

TEST_F(ProgressCompletionTest, OnlyTheExactEndValueCompletesAndOnlyOnce) {
  // A single colour stays 254 when the 4 x 4 texture is stretched over the mask, so the mean is
  // one step short of the end.
  card_->SetScratchTexture2(solidTexture(4, 4, glm::u8vec4(254)));
  progress_->UpdateProgress();
  EXPECT_EQ(progress_->GetProgress(), 254.0f / 255.0f);
  EXPECT_TRUE(completedEvents_.empty()) << "254/255 is not the end";

  card_->FillInstantly();
  frame();  // the card's pass comes first in this screen and clears IsScratched
  EXPECT_EQ(progressEvents_.size(), 1u);
  frame(mouse({64, 64}, true));  // a stroke: the tick after the card's pass measures
  EXPECT_EQ(progressEvents_, (std::vector<float>{254.0f / 255.0f, 1.0f}));
  EXPECT_EQ(completedEvents_, std::vector<float>{1.0f});

  frame(mouse({70, 64}, true));
  frame(mouse({80, 64}, true));
  progress_->UpdateProgress();
  EXPECT_EQ(progressEvents_.size(), 2u) << "no measure after completion";
  EXPECT_EQ(completedEvents_.size(), 1u);
}

// Completion follows the value read, rounded to 1/255: a mask with one row a
// step short of the end reads the end and completes, once; what is drawn
// after it (the fill that ends an auto-reveal) leaves the value and the
// events alone.
TEST_F(ProgressCompletionTest, AMaskThatRoundsToTheEndCompletesOnce) {
  struct Case {
    const char* name;
    ScratchMode mode;
    std::uint8_t most, shortRow;
    float end;
  };
  const Case cases[] = {{"erase: a row at 254", ScratchMode::Erase, 255, 254, 1.0f},
                        {"restore: a row at 1", ScratchMode::Restore, 0, 1, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    card_->SetMode(c.mode);
    progress_->ResetProgress();
    completedEvents_.clear();
    const int mw = card_->RenderTarget->width(), mh = card_->RenderTarget->height();
    auto content = paintedTexture(mw, mh, [&](int, int y) { return glm::u8vec4(y == mh / 2 ? c.shortRow : c.most); });
    content->setFilterMode(pel::FilterMode::Point);
    card_->SetScratchTexture2(content);
    progress_->UpdateProgress();
    ASSERT_EQ(progress_->GetProgress(), c.end) << "the share rounds to the end";
    EXPECT_EQ(completedEvents_, std::vector<float>{c.end});

    if (c.mode == ScratchMode::Erase) card_->FillInstantly();
    else card_->ClearInstantly();
    progress_->UpdateProgress();
    EXPECT_EQ(progress_->GetProgress(), c.end);
    EXPECT_EQ(completedEvents_, std::vector<float>{c.end});
  }
}

TEST_F(ProgressCompletionTest, AModeChangeReArmsAndRestoreCompletesAtZero) {
  card_->FillInstantly();
  progress_->UpdateProgress();
  ASSERT_EQ(completedEvents_, std::vector<float>{1.0f});

  // The mode change re-arms the measure that completion stopped and makes 0 the end value.
  card_->SetMode(ScratchMode::Restore);
  card_->ClearInstantly();
  // A Restore stroke on a cleared mask leaves it at 0, but it makes the frame measure and report
  // that 0.
  frame(mouse({64, 64}, true));
  EXPECT_EQ(progress_->GetProgress(), 0.0f);
  EXPECT_EQ(completedEvents_, (std::vector<float>{1.0f, 0.0f}));
}

TEST_F(ProgressCompletionTest, WhileCompletedAMeasureChangesNothing) {
  card_->FillInstantly();
  progress_->UpdateProgress();
  // The mask is now 0, yet progress stays at 1 until ResetProgress re-arms the measure.
  card_->ClearInstantly();
  progress_->UpdateProgress();
  EXPECT_EQ(progress_->GetProgress(), 1.0f);
  EXPECT_EQ(progressEvents_.size(), 1u);
  progress_->ResetProgress();
  progress_->UpdateProgress();
  EXPECT_EQ(progress_->GetProgress(), 0.0f);
  EXPECT_EQ(completedEvents_.size(), 1u) << "0 is not the end in Erase mode";
}

class ProgressWithoutCompletionTest : public CardTest {};

TEST_F(ProgressWithoutCompletionTest, MeasuringGoesOnPastTheEnd) {
  open();
  std::vector<float> events;
  progress_->OnProgress.add([&events](float v) { events.push_back(v); });
  card_->FillInstantly();
  progress_->UpdateProgress();
  card_->ClearInstantly();
  progress_->UpdateProgress();
  EXPECT_EQ(events, (std::vector<float>{1.0f, 0.0f})) << "nobody is told of completion, so nothing stops";
  EXPECT_EQ(progress_->GetProgress(), 0.0f);
}

TEST_F(ProgressCompletionTest, IdleFramesDoNotMeasure) {
  frame();
  frame();
  EXPECT_TRUE(progressEvents_.empty());
  frame(mouse({64, 64}, true));
  ASSERT_EQ(progressEvents_.size(), 1u);
  // The mask is 128 x 128, so one stamp is 64 / 16384, about 0.0039 or one step.
  EXPECT_NEAR(progressEvents_[0], 64.0f / (128 * 128), kStep) << "one 8 x 8 stamp";
  // The release draws nothing, so neither this frame nor the idle one after it adds a measure.
  frame(mouse({64, 64}, false));
  frame();
  EXPECT_EQ(progressEvents_.size(), 1u);
}

}  // namespace
}  // namespace engine_test
