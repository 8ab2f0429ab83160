// The measure over the picture's lines: the GPU's line share against a count
// on the CPU of the same mask and the same weights, on every shape of the
// reduction chain, after changes between measures, with the cut-off
// variant, and what it falls back to.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "card_fixture.h"
#include "engine/erase_progress.h"

namespace engine_test {
namespace {

// The measure's steps are 1/65535 of the line weight; the GPU divides in
// single precision, so it may land one step beside the exact share.
constexpr float kLineStep = 1.0f / 65535.0f;
constexpr float kLineTolerance = kLineStep + 1e-7f;

// The share of the weight the card's mask scratches away, counted on the
// CPU: mask texel p adds round(w * m / 255) of its weight w (bytes), w being
// the weight picture's texel nearest p's centre; 0 when nothing weighs.
float cpuLineShare(ScratchCard& card, const pel::ReadableTexture& weights) {
  const auto copy = card.GetScratchTexture();
  const std::vector<std::uint8_t> mask = copy->rgba8();
  const std::vector<std::uint8_t> w = weights.rgba8();
  const long mw = copy->width(), mh = copy->height(), ww = weights.width(), wh = weights.height();
  std::uint64_t scratched = 0, total = 0;
  for (long y = 0; y < mh; ++y)
    for (long x = 0; x < mw; ++x) {
      const long qx = std::min((2 * x + 1) * ww / (2 * mw), ww - 1);
      const long qy = std::min((2 * y + 1) * wh / (2 * mh), wh - 1);
      const std::uint64_t weight = w[static_cast<std::size_t>(qy * ww + qx) * 4];
      const std::uint64_t m = mask[static_cast<std::size_t>(y * mw + x) * 4];
      scratched += (weight * m + 127) / 255;
      total += weight;
    }
  return total == 0 ? 0.0f : static_cast<float>(static_cast<double>(scratched) / static_cast<double>(total));
}

// Sparse weights as a drawing has them: most texels weigh nothing, line
// texels weigh up to 255 with soft edges.
std::shared_ptr<pel::ReadableTexture> lineWeights(int width, int height, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(1, 255), percent(0, 99);
  return paintedTexture(width, height, [&](int, int) {
    return glm::u8vec4(static_cast<std::uint8_t>(percent(rng) < 12 ? byte(rng) : 0), 0, 0, 255);
  });
}

std::shared_ptr<pel::ReadableTexture> randomMask(int width, int height, std::mt19937& rng) {
  std::uniform_int_distribution<int> byte(0, 255);
  auto mask = paintedTexture(width, height, [&](int, int) { return glm::u8vec4(static_cast<std::uint8_t>(byte(rng))); });
  mask->setFilterMode(pel::FilterMode::Point);
  return mask;
}

struct ProgressLineCase {
  const char* name;
  int width, height;  // the cover's size
  Quality quality;
  int weightDivisor;  // weights at the cover's size divided by this
};
void PrintTo(const ProgressLineCase& c, std::ostream* os) { *os << c.name; }

class LineProgressAccuracy : public CardTest, public ::testing::WithParamInterface<ProgressLineCase> {};

TEST_P(LineProgressAccuracy, IsTheCpuCountOfTheSameMaskAndWeights) {
  const ProgressLineCase& c = GetParam();
  Screen s;
  s.cover = pel::Sprite::create(solidTexture(c.width, c.height, {40, 40, 40, 255}));
  s.card = {{"RenderTargetQuality", static_cast<int>(c.quality)}};
  open(s);
  const auto weights = lineWeights(c.width / c.weightDivisor, c.height / c.weightDivisor, c.width * 31u + c.height);
  manager_->SetLineWeights(weights);
  std::mt19937 rng(static_cast<unsigned>(c.width * 7919 + c.height));
  const int mw = card_->RenderTarget->width(), mh = card_->RenderTarget->height();
  for (int round = 0; round < 3; ++round) {
    card_->SetScratchTexture2(randomMask(mw, mh, rng));
    progress_->UpdateProgress();
    ASSERT_TRUE(progress_->MeasuresLines());
    EXPECT_NEAR(progress_->GetLineProgress(), cpuLineShare(*card_, *weights), kLineTolerance) << "round " << round;
  }
  // The ends are exact.
  card_->FillInstantly();
  progress_->UpdateProgress();
  EXPECT_EQ(progress_->GetLineProgress(), 1.0f);
  card_->ClearInstantly();
  progress_->UpdateProgress();
  EXPECT_EQ(progress_->GetLineProgress(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, LineProgressAccuracy,
    ::testing::Values(ProgressLineCase{"straight_from_a_small_mask_30x20", 30, 20, Quality::High, 1},
                      ProgressLineCase{"one_level_128", 128, 128, Quality::High, 1},
                      ProgressLineCase{"odd_sizes_257x131", 257, 131, Quality::High, 1},
                      ProgressLineCase{"picture_sized_720x1080", 720, 1080, Quality::High, 1},
                      ProgressLineCase{"mask_half_the_weights_1000x750", 1000, 750, Quality::Medium, 1},
                      ProgressLineCase{"weights_a_third_of_the_mask_600x300", 600, 300, Quality::High, 3},
                      ProgressLineCase{"thin_strip_3x200", 3, 200, Quality::High, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class LineProgressTest : public CardTest {};

// The first level is summed again only where the mask changed: the line
// half must follow strokes, holes, a fill and an upload like the mask half.
TEST_F(LineProgressTest, FollowsStrokesBetweenMeasuresAndKeepsTheWholeCardMeasure) {
  Screen s;
  s.cover = pel::Sprite::create(solidTexture(300, 260, {40, 40, 40, 255}));
  s.brush = paintedTexture(16, 16, [](int x, int y) {
    return glm::u8vec4(255, 255, 255, static_cast<std::uint8_t>(8 * (x + y)));
  });
  open(s);
  const auto weights = lineWeights(300, 260, 9);
  manager_->SetLineWeights(weights);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> at(-20.0f, 320.0f);
  float whole = 0.0f;
  const auto measured = [&](const char* after) {
    progress_->UpdateProgress();
    EXPECT_NEAR(progress_->GetLineProgress(), cpuLineShare(*card_, *weights), kLineTolerance) << "after " << after;
    whole = progress_->GetProgress();
  };
  measured("nothing yet");
  for (int round = 0; round < 4; ++round) {
    card_->ScratchLine({at(rng), at(rng)}, {at(rng), at(rng)});
    measured("a line");
    card_->ScratchHole({at(rng), at(rng)});
    measured("a hole");
  }
  card_->SetMode(ScratchMode::Restore);
  card_->ScratchLine({0, 130}, {300, 130});
  measured("painting back");

  // The whole-card value is the one the same mask gives without lines.
  manager_->SetLineWeights(nullptr);
  progress_->UpdateProgress();
  EXPECT_FALSE(progress_->MeasuresLines());
  EXPECT_EQ(progress_->GetProgress(), whole);
  EXPECT_EQ(progress_->GetLineProgress(), whole) << "without weights the drawing is the whole card";
}

TEST_F(LineProgressTest, WeightsThatWeighNothingMeasureTheWholeCard) {
  open();
  manager_->SetLineWeights(solidTexture(128, 128, {0, 0, 0, 255}));
  card_->ScratchLine({0, 64}, {128, 64});
  progress_->UpdateProgress();
  EXPECT_FALSE(progress_->MeasuresLines());
  EXPECT_GT(progress_->GetProgress(), 0.0f);
  EXPECT_EQ(progress_->GetLineProgress(), progress_->GetProgress());
}

// Scratching beside the lines counts nothing; scratching the lines counts
// fully, whatever else is scratched.
TEST_F(LineProgressTest, OnlyTheLinesCount) {
  open();
  const auto weights = paintedTexture(128, 128, [](int x, int) {
    return glm::u8vec4(x >= 60 && x < 68 ? 255 : 0, 0, 0, 255);
  });
  manager_->SetLineWeights(weights);
  card_->SetScratchTexture2(paintedTexture(128, 128, [](int x, int) { return glm::u8vec4(x < 60 ? 255 : 0); }));
  progress_->UpdateProgress();
  EXPECT_EQ(progress_->GetLineProgress(), 0.0f);
  EXPECT_NEAR(progress_->GetProgress(), 60.0f / 128.0f, 1.0f / 255.0f);
  card_->SetScratchTexture2(paintedTexture(128, 128, [](int x, int) { return glm::u8vec4(x >= 60 && x < 64 ? 255 : 0); }));
  progress_->UpdateProgress();
  EXPECT_NEAR(progress_->GetLineProgress(), 0.5f, kLineTolerance);
}

class LineProgressCutOffTest : public CardTest {};

TEST_F(LineProgressCutOffTest, TheCutOffVariantMeasuresTheLinesAndItsCoveredShareAlike) {
  Screen s;
  auto cover = paintedTexture(96, 64, [](int x, int) { return glm::u8vec4(200, 200, 200, x < 32 ? 0 : 255); });
  s.cover = pel::Sprite::create(cover);
  s.manager = {{"ScratchSurfaceSpriteHasAlpha", true}};
  open(s);
  card_->SetScratchTexture(cover);
  const auto weights = lineWeights(96, 64, 3);
  manager_->SetLineWeights(weights);
  std::mt19937 rng(11);
  card_->SetScratchTexture2(randomMask(96, 64, rng));
  progress_->UpdateProgress();
  ASSERT_TRUE(progress_->MeasuresLines());
  EXPECT_NEAR(progress_->GetLineProgress(), cpuLineShare(*card_, *weights), kLineTolerance);
  // The covered share as without lines: scratched only where the cover is.
  card_->SetScratchTexture2(paintedTexture(96, 64, [](int x, int) { return glm::u8vec4(x >= 32 ? 255 : 0); }));
  progress_->UpdateProgress();
  EXPECT_EQ(progress_->GetProgress(), 1.0f);
}

}  // namespace
}  // namespace engine_test
