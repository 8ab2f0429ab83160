// The renderer's stamps: how many a line gets and where, which stamps the
// corner test keeps, their size in mask pixels, and the brush blend.
#include "engine/scratch_card_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "card_fixture.h"
#include "engine/engine_log.h"
#include "platform/log/log.h"
#include "stamp_reference.h"

namespace engine_test {
namespace {

// Stamp centres of the renderer's line mesh, in surface pixels.
std::vector<glm::vec2> stampCentres(const ScratchCardRenderer& r) {
  std::vector<glm::vec2> centres;
  // Before the first line there may be no mesh, which counts as no stamps.
  if (!r.meshLine) return centres;
  const auto& v = r.meshLine->vertices();
  for (size_t i = 0; i + 3 < v.size(); i += 4) {
    // Each stamp is a quad of four consecutive vertices, and their mean is its centre whatever the
    // order of the corners. Vertices run from 0 to 1 across the picture, hence the scaling by
    // imageSize: 0.5 on a 128-pixel picture gives 64.
    const glm::vec3 c = (v[i] + v[i + 1] + v[i + 2] + v[i + 3]) * 0.25f;
    centres.emplace_back(c.x * r.imageSize.x, c.y * r.imageSize.y);
  }
  return centres;
}

// Used with threshold 1 for pixels touched at all and 255 for fully scratched ones; equal counts
// for both mean that no pixel is partly covered.
int countAtLeast(const std::vector<int>& values, int threshold) {
  return static_cast<int>(std::count_if(values.begin(), values.end(), [=](int v) { return v >= threshold; }));
}

struct LineCase {
  const char* name;
  Quality quality;
  glm::vec2 start, end;
  int stamps;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ScratchLineStamps : public CardTest, public ::testing::WithParamInterface<LineCase> {};

// Stamps sit at start + (end - start) * i / n for i from 0 to n - 1. For 10.7 pixels and 10 stamps
// they are 1.07 apart, the last at x 19.63, so the remainder is spread over the line and not left
// as a gap at its end.
TEST_P(ScratchLineStamps, OnePerMaskPixelFromTheStartTheEndExcluded) {
  const LineCase& c = GetParam();
  Screen s;
  s.card = {{"RenderTargetQuality", static_cast<int>(c.quality)}};
  open(s);
  ScratchCardRenderer& r = *card_->cardRenderer;
  r.ScratchLine(c.start, c.end);
  const std::vector<glm::vec2> centres = stampCentres(r);
  // An ASSERT, because the loop below indexes the centres up to the expected count.
  ASSERT_EQ(static_cast<int>(centres.size()), c.stamps);
  for (int i = 0; i < c.stamps; ++i) {
    const glm::vec2 expected = c.start + (c.end - c.start) * (static_cast<float>(i) / static_cast<float>(c.stamps));
    EXPECT_NEAR(centres[i].x, expected.x, 1e-3f) << "stamp " << i;
    EXPECT_NEAR(centres[i].y, expected.y, 1e-3f) << "stamp " << i;
  }
  // A line too short for a single stamp must leave the flag down as well as the mask empty. This
  // holds for the renderer; the card's own ScratchLine raises the flag even when nothing is drawn.
  EXPECT_EQ(r.IsScratched, c.stamps > 0);
  EXPECT_EQ(countAtLeast(maskValues(), 1) > 0, c.stamps > 0);
}

// The count is the length divided by the surface pixels per mask pixel (High 1, Medium 2, Low 4),
// rounded down: 10.7 / 1 gives 10, 100 / 4 gives 25, 3.9 / 4 gives 0. The diagonal is 30 by 40, so
// 50 long, and 50 / 2 gives 25.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScratchLineStamps,
    ::testing::Values(LineCase{"high_10_7_pixels", Quality::High, {10, 10}, {20.7f, 10}, 10},
                      LineCase{"low_100_pixels", Quality::Low, {10, 64}, {110, 64}, 25},
                      LineCase{"low_3_9_pixels", Quality::Low, {10, 64}, {13.9f, 64}, 0},
                      LineCase{"medium_diagonal_50_pixels", Quality::Medium, {20, 20}, {50, 60}, 25}),
    [](const auto& info) { return std::string(info.param.name); });

class ScratchRendererTest : public CardTest {};

TEST_F(ScratchRendererTest, StampsOutsideTheMaskAreLeftOutOfTheLine) {
  open();
  ScratchCardRenderer& r = *card_->cardRenderer;
  // 164 pixels, one stamp per pixel from x = -100; the 8-pixel brush reaches
  // the picture from centre x = -4 on.
  r.ScratchLine({-100, 64}, {64, 64});
  const std::vector<glm::vec2> centres = stampCentres(r);
  // Centres -4 to 63 are kept, which makes 68. The one at -4 counts because its right edge lies
  // exactly on the picture's border at 0, and 64 is the excluded end.
  ASSERT_EQ(centres.size(), 68u);
  EXPECT_NEAR(centres.front().x, -4.0f, 1e-3f);
  const auto& indices = r.meshLine->indices();
  ASSERT_EQ(indices.size(), 68u * 6);
  // The sixth index of a quad returns to its first vertex. Numbering by kept stamps gives 4 * 67 =
  // 268 for the last one; numbering by position along the line, where it is stamp 163, would give
  // 652 and point past the vertices.
  EXPECT_EQ(indices[6 * 67 + 5], 4u * 67) << "indices follow the kept stamps";
}

TEST_F(ScratchRendererTest, AVeryLongLineKeepsOnlyTheStampsThatReachThePicture) {
  open();
  ScratchCardRenderer& r = *card_->cardRenderer;
  // Ten million pixels, one stamp per pixel from x = -5e6: the 8-pixel brush
  // reaches the 128-pixel picture from centre -4 to centre 132.
  r.ScratchLine({-5e6f, 64}, {5e6f, 64});
  const std::vector<glm::vec2> centres = stampCentres(r);
  ASSERT_EQ(centres.size(), 137u);
  for (size_t i = 0; i < centres.size(); ++i) {
    // The tolerance demands more than a float fraction of the line can give. Near 0.5 a float is
    // rounded by up to about 3e-8, which over ten million pixels is 0.3 of a pixel, so centres
    // computed from such a fraction would fail here.
    EXPECT_NEAR(centres[i].x, -4.0f + static_cast<float>(i), 1e-3f) << "stamp " << i;
    EXPECT_NEAR(centres[i].y, 64.0f, 1e-3f) << "stamp " << i;
  }
  // Crossing a corner diagonally, and passing beside the picture.
  r.ScratchLine({-1e6f, -1e6f}, {1e6f + 128.0f, 1e6f + 128.0f});
  // Steps of one pixel along the diagonal move about 0.71 in x and y, so some 190 stamps fit
  // between -4 and 132. The check is a loose lower bound, not an exact count.
  EXPECT_GT(stampCentres(r).size(), 100u);
  // The lines above raised the flag and a line that draws nothing does not lower it, so it is
  // reset by hand before the checks that it stays down.
  r.IsScratched = false;
  r.ScratchLine({-1e7f, 140}, {1e7f, 140});
  EXPECT_FALSE(r.IsScratched) << "a line 12 pixels above the picture reaches nothing";
  // The length of such a line is NaN or infinite, and converting either to an integer is undefined
  // in C++, so these lines must be turned away before a stamp count is taken from them.
  r.ScratchLine({std::nanf(""), 0}, {5, 5});
  r.ScratchLine({-INFINITY, 64}, {64, 64});
  EXPECT_FALSE(r.IsScratched) << "positions that are not numbers draw nothing";
}

TEST_F(ScratchRendererTest, EveryLineIsOneDrawOfOneReusedMesh) {
  open();
  ScratchCardRenderer& r = *card_->cardRenderer;
  r.ScratchLine({10, 10}, {40, 10});
  const auto mesh = r.meshLine;
  r.ScratchLine({10, 20}, {60, 90});
  EXPECT_EQ(r.meshLine, mesh);
  // The line is 50 by 70, about 86.02 pixels long, which gives 86 stamps of four vertices each.
  // The first line had 30, so the reused mesh must be resized and not just overwritten.
  EXPECT_EQ(r.meshLine->vertexCount(), 4 * 86);
  // Two lines have been drawn by now, so a count of 2 also shows that the command list starts
  // afresh for each draw instead of growing.
  EXPECT_EQ(r.commandList->commandCount(), 2) << "set the target, draw";
  const auto hole = r.meshHole;
  r.ScratchHole({30, 30});
  EXPECT_EQ(r.meshHole, hole);
  // Vertex 2 is on the right side of the quad: centre 30 plus half the 8-pixel brush is 34,
  // divided by the picture's width of 128.
  EXPECT_NEAR(r.meshHole->vertices()[2].x, 34.0f / 128.0f, 1e-6f) << "positions rewritten in place";
}

struct HoleCase {
  const char* name;
  glm::vec2 centre;
  glm::vec2 brushScale;
  bool drawn;
};
void PrintTo(const HoleCase& c, std::ostream* os) { *os << c.name; }

class ScratchHoleBounds : public CardTest, public ::testing::WithParamInterface<HoleCase> {};

TEST_P(ScratchHoleBounds, AHoleIsDrawnWhenACornerLiesInThePicture) {
  const HoleCase& c = GetParam();
  open();
  card_->BrushScale = c.brushScale;
  ScratchCardRenderer& r = *card_->cardRenderer;
  // Called on the renderer and not on the card, whose ScratchHole raises IsScratched even for a
  // hole off the mask and would hide the difference tested here.
  r.ScratchHole(c.centre);
  EXPECT_EQ(r.IsScratched, c.drawn);
  EXPECT_EQ(countAtLeast(maskValues(), 1) > 0, c.drawn);
}

// The unscaled brush reaches 4 pixels each way, so a hole at a picture corner has one brush corner
// inside, while one at x -4.5 ends at -0.5. At scale 20 the brush spans -16 to 144 and at 40 by
// 0.5 it spans -96 to 224 in x: both overlap the picture, yet neither has a corner in it, so
// nothing is drawn.
INSTANTIATE_TEST_SUITE_P(
    Holes, ScratchHoleBounds,
    ::testing::Values(HoleCase{"bottom_left_corner", {0, 0}, {1, 1}, true},
                      HoleCase{"bottom_right_corner", {128, 0}, {1, 1}, true},
                      HoleCase{"top_left_corner", {0, 128}, {1, 1}, true},
                      HoleCase{"top_right_corner", {128, 128}, {1, 1}, true},
                      HoleCase{"just_outside", {-4.5f, 64}, {1, 1}, false},
                      HoleCase{"brush_larger_than_the_picture", {64, 64}, {20, 20}, false},
                      HoleCase{"crossing_without_a_corner_inside", {64, 64}, {40, 0.5f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
  Quality quality;
  int maskPixels;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << static_cast<int>(c.quality); }

class ScratchStampSize : public CardTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ScratchStampSize, AStampCoversTheScaledBrushInSurfacePixels) {
  // 64 x 64 brush at scale 0.5 on a 1024 x 1024 picture: 32 x 32 surface
  // pixels, 0.03125 of the mask each way, whatever the quality.
  Screen s;
  s.cover = pel::Sprite::create(solidTexture(1024, 1024, {255, 255, 255, 255}));
  s.brush = solidTexture(64, 64, {255, 255, 255, 255});
  s.manager = {{"EraseTextureScale", {0.5, 0.5}}};
  s.card = {{"RenderTargetQuality", static_cast<int>(GetParam().quality)}};
  open(s);
  card_->ScratchHole({512, 512});
  EXPECT_NEAR(card_->cardRenderer->meshHole->vertices()[1].x - card_->cardRenderer->meshHole->vertices()[0].x,
              0.03125f, 1e-7f);
  const std::vector<int> mask = maskValues();
  // The 32 surface pixels shrink with the mask's resolution: at Medium the mask is 512 wide and
  // the stamp 16 x 16, at Low 256 wide and 8 x 8. The quad's width above is the same in all three
  // because it is a fraction of the picture.
  EXPECT_EQ(countAtLeast(mask, 255), GetParam().maskPixels);
  EXPECT_EQ(countAtLeast(mask, 1), GetParam().maskPixels) << "a hard brush leaves no partial pixels";
}

INSTANTIATE_TEST_SUITE_P(Qualities, ScratchStampSize,
                         ::testing::Values(SizeCase{Quality::High, 32 * 32}, SizeCase{Quality::Medium, 16 * 16},
                                           SizeCase{Quality::Low, 8 * 8}));

TEST_F(ScratchRendererTest, TheBrushAddsOrTakesItsStrengthClampedToTheMaskRange) {
  Screen s;
  s.brush = solidTexture(1, 1, {128, 0, 0, 255});  // strength 128 / 255 in every channel
  // Stretches the single texel over 4 x 4 surface pixels, so the sampled pixel lies well inside
  // the stamp.
  s.manager = {{"EraseTextureScale", {4, 4}}};
  open(s);
  card_->ClearInstantly();
  card_->ScratchHole({64, 64});
  // The brush's green and blue are 0, yet all four mask channels receive 128: the strength comes
  // from red and alpha and is written to every channel.
  EXPECT_EQ(pixel(card_->RenderTarget, 64, 64), glm::u8vec4(128, 128, 128, 128));
  card_->ScratchHole({64, 64});
  EXPECT_EQ(maskAt(64, 64), 255) << "128 + 128 is clamped";
  card_->SetMode(ScratchMode::Restore);
  card_->ScratchHole({64, 64});
  // 255 - 128 = 127. Had the earlier sum been kept as 256 instead of being clamped, this would
  // read 128.
  EXPECT_EQ(maskAt(64, 64), 127);
  card_->ScratchHole({64, 64});
  card_->ScratchHole({64, 64});
  EXPECT_EQ(maskAt(64, 64), 0) << "127 - 128 - 128 is clamped";
  card_->ScratchHole({10, 10});
  EXPECT_EQ(maskAt(10, 10), 0) << "painting back an untouched area changes nothing";
}

// Strength falling from 1 at the centre to 0 at the rim of a 64 x 64 square.
std::uint8_t radialFalloff(int x, int y) {
  // Measures from texel centres (the 0.5) to the middle of the square, in units of half its width.
  // A corner texel is at 1.39 and is clamped to 0; the four middle texels are at 0.022 and give
  // 249, so the picture never quite reaches 255.
  const float d = std::hypot(static_cast<float>(x) + 0.5f - 32.0f, static_cast<float>(y) + 0.5f - 32.0f) / 32.0f;
  return static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(1.0f - d, 0.0f, 1.0f)));
}

// What a brush texel (RGBA bytes) should add to the mask.
using TexelValue = int (*)(const std::uint8_t* texel);
int alphaValue(const std::uint8_t* t) { return t[3]; }
int redValue(const std::uint8_t* t) { return t[0]; }
int redTimesAlpha(const std::uint8_t* t) { return static_cast<int>(std::lround(t[0] * t[3] / 255.0)); }

struct StrengthCase {
  const char* name;
  // A function instead of a texture, so the picture is made when the test runs and not while the
  // parameter list is being built.
  std::function<std::shared_ptr<pel::ReadableTexture>()> brush;  // 64 x 64, straight alpha
  TexelValue value;
  bool softEdge;  // the stamp's rim fades out instead of ending in a hard square
};
void PrintTo(const StrengthCase& c, std::ostream* os) { *os << c.name; }

class ScratchStampStrength : public CardTest, public ::testing::WithParamInterface<StrengthCase> {};

// Brush pictures have straight alpha: a stamp adds red times alpha, once; the
// generated brushes are white with their strength in alpha. One stamp of a
// 64 x 64 brush at scale 1, centred on a 128 x 128 picture at high quality,
// lands texel for mask pixel, so the mask holds the brush's value exactly
// (within 8-bit rounding).
TEST_P(ScratchStampStrength, OneStampAddsTheBrushPicturesValue) {
  const std::shared_ptr<pel::ReadableTexture> brush = GetParam().brush();
  ASSERT_TRUE(brush && brush->width() == 64 && brush->height() == 64);
  Screen s;
  s.brush = brush;
  open(s);
  card_->ScratchHole({64, 64});
  const std::vector<std::uint8_t> texels = brush->rgba8();
  const std::vector<int> mask = maskValues();
  int partial = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const int value = mask[static_cast<size_t>(y) * 128 + x];
      // A 64-pixel stamp centred on 64 starts at mask pixel 32, so mask (32, 32) shows brush texel
      // (0, 0). Pixels outside the stamp are checked for 0 and skipped, which keeps the texel
      // index below within the brush.
      const int bx = x - 32, by = y - 32;
      if (bx < 0 || by < 0 || bx >= 64 || by >= 64) {
        ASSERT_EQ(value, 0) << "outside the stamp at " << x << "," << y;
        continue;
      }
      const std::uint8_t* t = &texels[(static_cast<size_t>(by) * 64 + bx) * 4];
      ASSERT_NEAR(value, GetParam().value(t), 1) << "brush texel " << bx << "," << by;
      // Adds 1 for each partly covered pixel. A soft brush must produce many of them; a hard
      // square would give none and fail the check against 500.
      partial += value > 0 && value < 255;
    }
  if (GetParam().softEdge) {
    EXPECT_EQ(maskAt(32, 32), 0) << "the stamp's corner is empty, not a hard square";
    EXPECT_GT(partial, 500) << "the rim fades out";
  }
}

// The white brush varies only in alpha and the grey one only in colour, so using one channel alone
// would fail one of them. The last picture varies red along x and alpha along y, each up to 4 * 63
// = 252 and so within a byte, which tests their product over many combinations.
INSTANTIATE_TEST_SUITE_P(
    Brushes, ScratchStampStrength,
    ::testing::Values(
        StrengthCase{"generated_soft_brush", [] { return generatedPicture("brush/soft"); }, alphaValue, true},
        StrengthCase{"generated_hard_brush", [] { return generatedPicture("brush/hard"); }, alphaValue, false},
        StrengthCase{"white_with_a_soft_alpha_edge",
                     [] { return paintedTexture(64, 64, [](int x, int y) {
                            return glm::u8vec4(255, 255, 255, radialFalloff(x, y));
                          }); },
                     alphaValue, true},
        StrengthCase{"opaque_grey_falloff",
                     [] { return paintedTexture(64, 64, [](int x, int y) {
                            const std::uint8_t v = radialFalloff(x, y);
                            return glm::u8vec4(v, v, v, 255);
                          }); },
                     redValue, true},
        StrengthCase{"grey_with_partial_alpha",
                     [] { return paintedTexture(64, 64, [](int x, int y) {
                            return glm::u8vec4(static_cast<std::uint8_t>(4 * x), 0, 0, static_cast<std::uint8_t>(4 * y));
                          }); },
                     redTimesAlpha, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScratchRendererTest, FillingLeavesIsScratchedAlone) {
  open();
  ScratchCardRenderer& r = *card_->cardRenderer;
  r.IsScratched = false;
  // Raising the flag is left to the caller: the card's FillInstantly raises it, while this
  // renderer call must not touch it.
  r.FillRenderTargetWithColor(glm::vec4(1.0f));
  EXPECT_FALSE(r.IsScratched);
  EXPECT_EQ(countAtLeast(maskValues(), 255), 128 * 128);
}

TEST_F(ScratchRendererTest, ABrushMaterialWithoutPictureDrawsNothingAndSaysSoOnce) {
  open();
  pel::LogCapture log;
  // The picture is removed after set-up, so the missing texture is met at the first stamp. A hole
  // and a line follow, yet only one error may be logged; repeating it for each stamp would flood
  // the log during a drag.
  card_->Eraser->setMainTexture(nullptr);
  card_->ScratchHole({64, 64});
  card_->ScratchLine({10, 10}, {50, 10});
  EXPECT_EQ(log.errorCount(pel::engine_log::kBrushWithoutPicture), 1);
  EXPECT_EQ(countAtLeast(maskValues(), 1), 0);
}

}  // namespace
}  // namespace engine_test
