// A line of stamps drawn into the mask, compared with the brush picture. The
// renderer draws a line of a round brush at once, from a table it makes of
// the picture, and any other brush stamp by stamp; either way, what lands in
// the mask must be the picture's stamps along the line, worked out here
// from the picture's texels alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "card_fixture.h"
#include "stamp_reference.h"

namespace engine_test {
namespace {

constexpr int kSurface = 256;

// Strength falling from 1 at the centre to 0 at the rim of a square.
std::uint8_t cone(int x, int y, int size) {
  const float r = 0.5f * static_cast<float>(size);
  const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
  return static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(1.0f - d, 0.0f, 1.0f)));
}

// A picture that looks different in every direction: a soft blob off the
// centre with a tail towards the top right, on a 64 x 48 picture whose
// left column is opaque grey.
std::shared_ptr<pel::ReadableTexture> cometBrush() {
  return paintedTexture(64, 48, [](int x, int y) {
    if (x == 0) return glm::u8vec4(128, 128, 128, 255);
    const double dx = (x + 0.5 - 22.0) / 14.0, dy = (y + 0.5 - 18.0) / 10.0;
    const double tail = x > 22 ? 0.7 * std::clamp(1.0 - std::abs((y - 18.0) - 0.6 * (x - 22.0)) / 5.0, 0.0, 1.0) : 0.0;
    const double strength = std::min(1.0, std::exp(-(dx * dx + dy * dy)) + tail);
    return glm::u8vec4(255, 255, 255, static_cast<std::uint8_t>(std::lround(255.0 * strength)));
  });
}

// A soft ellipse, 64 texels wide and 56 high.
std::shared_ptr<pel::ReadableTexture> ellipseBrush() {
  return paintedTexture(64, 64, [](int x, int y) {
    const double d = std::hypot((x + 0.5 - 32.0) / 32.0, (y + 0.5 - 32.0) / 28.0);
    return glm::u8vec4(255, 255, 255, static_cast<std::uint8_t>(std::lround(255.0 * std::clamp(1.0 - d, 0.0, 1.0))));
  });
}

const auto soft = [] { return generatedPicture("brush/soft"); };
const auto hard = [] { return generatedPicture("brush/hard"); };
const auto whiteCone = [] {
  return paintedTexture(64, 64, [](int x, int y) { return glm::u8vec4(255, 255, 255, cone(x, y, 64)); });
};
const auto greyCone = [] {
  return paintedTexture(48, 48, [](int x, int y) {
    const std::uint8_t v = cone(x, y, 48);
    return glm::u8vec4(v, v, v, 255);
  });
};

struct LineCase {
  const char* name;
  std::function<std::shared_ptr<pel::ReadableTexture>()> brush;
  glm::vec2 scale;
  Quality quality;
  glm::vec2 start, end;
  // Largest difference (8-bit steps) from the brush swept along the line and
  // from its single stamps. Drawn from the table, a soft picture stays
  // within a few steps of both (closer than the stamps drawn one by one,
  // each rounded to a step); a hard rim differs from the stamps at the
  // line's ends, where a stamp more or less falls on a pixel, and in single
  // pixels of its rim, where the rim's texels are not quite round.
  double fromSwept, fromStamps;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ScratchLineOfRoundBrush : public CardTest, public ::testing::WithParamInterface<LineCase> {
 protected:
  void openWith(const LineCase& c) {
    brush_ = c.brush();
    ASSERT_TRUE(brush_ && brush_->isReadable());
    Screen s;
    s.cover = pel::Sprite::create(solidTexture(kSurface, kSurface, {255, 255, 255, 255}));
    s.brush = brush_;
    s.manager = {{"EraseTextureScale", {c.scale.x, c.scale.y}}};
    s.card = {{"RenderTargetQuality", static_cast<int>(c.quality)}};
    open(s);
  }
  glm::vec2 stampSize(const LineCase& c) const {
    return glm::vec2(static_cast<float>(brush_->width()), static_cast<float>(brush_->height())) * c.scale;
  }
  int stampCount(const LineCase& c) const {
    return static_cast<int>(ScratchCardRenderer::StampCount(glm::distance(c.start, c.end), c.quality));
  }
  std::function<bool(glm::vec2)> drawn(const LineCase& c) const {
    const glm::vec2 size = stampSize(c);
    return [size](glm::vec2 centre) { return cornerOnPicture(centre, size, glm::vec2(kSurface)); };
  }
  MaskDifference differenceFrom(const std::vector<int>& mask, const LineCase& c,
                                const std::vector<WeightedStamp>& stamps) const {
    return maskDifference(mask, stampSum(*brush_, stampSize(c), glm::ivec2(kSurface), c.quality, stamps),
                          kSurface / static_cast<int>(c.quality));
  }

  std::shared_ptr<pel::ReadableTexture> brush_;
};

TEST_P(ScratchLineOfRoundBrush, AddsTheBrushPictureSweptAlongTheLineInOneQuad) {
  const LineCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(openWith(c));
  card_->ScratchLine(c.start, c.end);
  const int n = stampCount(c);
  ASSERT_GT(n, 0);
  const std::vector<int> mask = maskValues();
  const MaskDifference swept = differenceFrom(mask, c, sweptLine(c.start, c.end, n, drawn(c)));
  EXPECT_LE(swept.largest, c.fromSwept) << "at mask pixel " << swept.x << "," << swept.y;
  const MaskDifference stamps = differenceFrom(mask, c, lineStamps(c.start, c.end, n, drawn(c)));
  EXPECT_LE(stamps.largest, c.fromStamps) << "at mask pixel " << stamps.x << "," << stamps.y;
  EXPECT_LT(card_->cardRenderer->meshLine->vertexCount(), 4 * n) << "drawn at once, not stamp by stamp";
}

TEST_P(ScratchLineOfRoundBrush, TakesTheSameOffWhenPaintingBack) {
  const LineCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(openWith(c));
  card_->FillInstantly();
  card_->SetMode(ScratchMode::Restore);
  card_->ScratchLine(c.start, c.end);
  std::vector<int> takenOff = maskValues();
  for (int& v : takenOff) v = 255 - v;
  const MaskDifference d = differenceFrom(takenOff, c, sweptLine(c.start, c.end, stampCount(c), drawn(c)));
  EXPECT_LE(d.largest, c.fromSwept) << "at mask pixel " << d.x << "," << d.y;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScratchLineOfRoundBrush,
    ::testing::Values(
        LineCase{"soft_across", soft, {1, 1}, Quality::High, {60.3f, 128.4f}, {160.8f, 128.4f}, 3, 6},
        LineCase{"soft_up_and_back", soft, {1, 1}, Quality::High, {180, 60}, {100.5f, 190.2f}, 3, 6},
        LineCase{"soft_down_and_back", soft, {1, 1}, Quality::High, {170, 200}, {90, 70}, 3, 6},
        LineCase{"soft_short", soft, {1, 1}, Quality::High, {128, 128}, {131.5f, 127}, 3, 6},
        LineCase{"soft_low_quality_stretched", soft, {0.75f, 1.5f}, Quality::Low, {40, 50}, {210, 170}, 3, 6},
        LineCase{"soft_mirrored_past_the_corner", soft, {-1.25f, 1.25f}, Quality::Medium, {-40, 60}, {70, -30}, 3, 6},
        // Stretched 5 times along the line, a stamp is a fifth of a texel
        // from the next: what the table is off by counts five times.
        LineCase{"soft_wider_than_the_picture", soft, {5, 0.25f}, Quality::High, {-300, 128}, {600, 140}, 15, 15},
        // A cone's point is where the table's steps are off the most.
        LineCase{"white_cone", whiteCone, {1, 1}, Quality::High, {30, 220}, {230, 35}, 5, 6},
        LineCase{"opaque_grey_cone", greyCone, {2, 2}, Quality::High, {40, 40}, {200, 210}, 6, 6},
        LineCase{"hard_steep", hard, {1, 1}, Quality::High, {120, 40}, {131, 220}, 80, 90},
        LineCase{"hard_across", hard, {1, 1}, Quality::High, {40, 100}, {220, 110}, 80, 90}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture that is not round keeps its stamps: one quad per stamp, each the
// picture as it is.
struct StampedCase {
  const char* name;
  std::function<std::shared_ptr<pel::ReadableTexture>()> brush;
  glm::vec2 start, end;
};
void PrintTo(const StampedCase& c, std::ostream* os) { *os << c.name; }

class ScratchLineOfOtherBrush : public CardTest, public ::testing::WithParamInterface<StampedCase> {};

TEST_P(ScratchLineOfOtherBrush, IsDrawnStampByStamp) {
  const StampedCase& c = GetParam();
  const std::shared_ptr<pel::ReadableTexture> brush = c.brush();
  Screen s;
  s.cover = pel::Sprite::create(solidTexture(kSurface, kSurface, {255, 255, 255, 255}));
  s.brush = brush;
  open(s);
  card_->ScratchLine(c.start, c.end);
  const int n = static_cast<int>(ScratchCardRenderer::StampCount(glm::distance(c.start, c.end), Quality::High));
  EXPECT_EQ(card_->cardRenderer->meshLine->vertexCount(), 4 * n);
  const glm::vec2 size(static_cast<float>(brush->width()), static_cast<float>(brush->height()));
  const MaskDifference d =
      maskDifference(maskValues(), stampSum(*brush, size, glm::ivec2(kSurface), Quality::High, lineStamps(c.start, c.end, n)),
                     kSurface);
  // Each stamp is rounded to a step of the mask on its own.
  EXPECT_LE(d.largest, 8.0) << "at mask pixel " << d.x << "," << d.y;
}

INSTANTIATE_TEST_SUITE_P(Brushes, ScratchLineOfOtherBrush,
                         ::testing::Values(StampedCase{"comet", cometBrush, {60, 60}, {200, 150}},
                                           StampedCase{"comet_backwards", cometBrush, {200, 150}, {60, 60}},
                                           StampedCase{"ellipse", ellipseBrush, {60, 200}, {180, 90}}),
                         [](const auto& info) { return std::string(info.param.name); });

class ScratchLineBrushChange : public CardTest {};

TEST_F(ScratchLineBrushChange, EachNewPictureIsDrawnAsItsOwnShapeAsks) {
  Screen s;
  s.cover = pel::Sprite::create(solidTexture(kSurface, kSurface, {255, 255, 255, 255}));
  s.brush = soft();
  open(s);
  const auto quadsOf = [&](glm::vec2 a, glm::vec2 b) {
    card_->ScratchLine(a, b);
    return card_->cardRenderer->meshLine->vertexCount() / 4;
  };
  EXPECT_EQ(quadsOf({20, 20}, {120, 20}), 1);
  manager_->SetEraseTexture(cometBrush());
  EXPECT_EQ(quadsOf({20, 60}, {120, 60}), 100);
  manager_->SetEraseTexture(whiteCone());
  EXPECT_EQ(quadsOf({20, 100}, {120, 100}), 1);
}

TEST_F(ScratchLineBrushChange, APictureWithoutItsCopyOnTheCpuIsReadBackForItsTable) {
  const std::shared_ptr<pel::ReadableTexture> readable = whiteCone();
  const std::shared_ptr<pel::ReadableTexture> uploaded = whiteCone();
  uploaded->apply(true);
  ASSERT_FALSE(uploaded->isReadable());
  Screen s;
  s.cover = pel::Sprite::create(solidTexture(kSurface, kSurface, {255, 255, 255, 255}));
  s.brush = uploaded;
  open(s);
  card_->ScratchLine({40, 128}, {200, 150});
  EXPECT_EQ(card_->cardRenderer->meshLine->vertexCount(), 4);
  const MaskDifference d =
      maskDifference(maskValues(),
                     stampSum(*readable, glm::vec2(64.0f), glm::ivec2(kSurface), Quality::High,
                              sweptLine({40, 128}, {200, 150}, 161)),
                     kSurface);
  EXPECT_LE(d.largest, 5.0) << "at mask pixel " << d.x << "," << d.y;
}

// Lines batched between BeginLines and EndLines draw exactly the mask they
// draw one by one, holes and brush sizes between them included, for both
// kinds of brush; lines far apart go into batches of their own.
TEST_F(ScratchLineBrushChange, BatchedLinesDrawWhatTheyDrawOneByOne) {
  struct Step {
    enum { Line, Hole, Scale } kind;
    glm::vec2 a, b;
  };
  const std::vector<Step> steps = {
      {Step::Line, {20, 20}, {60, 30}},    {Step::Line, {60, 30}, {90, 70}},   {Step::Hole, {90, 70}, {}},
      {Step::Line, {90, 70}, {120, 110}},  {Step::Scale, {0.5f, 0.5f}, {}},     {Step::Line, {120, 110}, {20, 120}},
      {Step::Line, {200, 200}, {230, 240}}, {Step::Line, {10, 240}, {250, 10}},
  };
  const auto play = [&](bool batched) {
    card_->ClearInstantly();
    card_->BrushScale = glm::vec2(1.0f);
    if (batched) card_->BeginLines();
    for (const Step& step : steps) {
      if (step.kind == Step::Line) card_->ScratchLine(step.a, step.b);
      if (step.kind == Step::Hole) card_->ScratchHole(step.a);
      if (step.kind == Step::Scale) card_->BrushScale = step.a;
    }
    if (batched) card_->EndLines();
    return maskValues();
  };
  for (const std::shared_ptr<pel::ReadableTexture>& brush : {soft(), cometBrush()}) {
    Screen s;
    s.cover = pel::Sprite::create(solidTexture(kSurface, kSurface, {255, 255, 255, 255}));
    s.brush = brush;
    open(s);
    const std::vector<int> oneByOne = play(false);
    EXPECT_EQ(play(true), oneByOne);
    EXPECT_TRUE(card_->IsScratched());
  }
}

}  // namespace
}  // namespace engine_test
