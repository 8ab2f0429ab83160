// The line art filter on the real headless GL context: a picture of one
// bright disc on grey becomes a card with a ring of light lines where the
// disc's edge is, the dark sheet elsewhere and the double border.
#include "pictures/line_art_filter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/readable_texture.h"
#include "support/gl_fixture.h"

namespace pel {
namespace {

std::shared_ptr<ReadableTexture> picture(int w, int h, auto grey) {
  std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::lround(255.0f * grey(x, y)));
      p[3] = 255;
    }
  return ReadableTexture::fromRgba8(w, h, std::move(rgba), FilterMode::Bilinear, WrapMode::Clamp);
}

// A w x h picture: dark grey with a white disc of `radius` (a fraction of the width) at its centre.
std::shared_ptr<ReadableTexture> discPicture(int w, int h, float radius) {
  return picture(w, h, [=](int x, int y) { return std::hypot(x - w * 0.5f, y - h * 0.5f) < radius * w ? 1.0f : 0.25f; });
}

// 600 x 600, upright stripes whose steps (at x = 150, 250, 350, 450, inside
// the window a card shows) are ever fainter: 0.6, 0.3, 0.12, 0.08 of full scale.
std::shared_ptr<ReadableTexture> fadingSteps() {
  return picture(600, 600, [](int x, int) { return x < 150 ? 0.2f : x < 250 ? 0.8f : x < 350 ? 0.5f : x < 450 ? 0.62f : 0.54f; });
}

float brightness(glm::u8vec4 p) { return (p.r + p.g + p.b) / (3.0f * 255.0f); }

// The share of cover pixels inside the border that are line-bright.
float litShare(const std::vector<glm::u8vec4>& pixels) {
  int lit = 0, all = 0;
  for (int y = 60; y < LineArtFilter::kHeight - 60; ++y)
    for (int x = 60; x < LineArtFilter::kWidth - 60; ++x, ++all)
      lit += brightness(pixels[std::size_t(y) * LineArtFilter::kWidth + x]) > 0.5f;
  return static_cast<float>(lit) / static_cast<float>(all);
}

// How many separate lines a row of the cover crosses inside the border.
int linesAcross(const std::vector<glm::u8vec4>& pixels, int y) {
  int lines = 0;
  bool inLine = false;
  for (int x = 55; x < LineArtFilter::kWidth - 55; ++x) {
    const bool lit = brightness(pixels[std::size_t(y) * LineArtFilter::kWidth + x]) > 0.5f;
    lines += lit && !inLine;
    inLine = lit;
  }
  return lines;
}

class LineArtFilterTest : public test::GlTest {};

TEST_F(LineArtFilterTest, DrawsTheEdgesAsLightLinesOnTheDarkSheet) {
  // A square picture: the card shows its middle two thirds across.
  LineArtFilter filter(discPicture(600, 600, 0.25f));
  ASSERT_TRUE(filter.valid());
  ASSERT_TRUE(filter.render(0.5f, {}));
  const auto pixels = readPixels(filter.cover());
  ASSERT_EQ(pixels.size(), std::size_t(LineArtFilter::kWidth) * LineArtFilter::kHeight);
  auto at = [&](int x, int y) { return pixels[std::size_t(y) * LineArtFilter::kWidth + x]; };

  // The disc's edge, 0.25 of the picture's width = 0.375 of the cover's, from the centre.
  const int cx = LineArtFilter::kWidth / 2, cy = LineArtFilter::kHeight / 2;
  const int r = static_cast<int>(0.375f * LineArtFilter::kWidth);
  for (const glm::ivec2 d : {glm::ivec2{1, 0}, glm::ivec2{-1, 0}, glm::ivec2{0, 1}, glm::ivec2{0, -1}}) {
    float best = 0.0f;
    for (int k = -4; k <= 4; ++k) best = std::max(best, brightness(at(cx + d.x * (r + k), cy + d.y * (r + k))));
    EXPECT_GT(best, 0.85f) << d.x << "," << d.y;
  }
  // Inside the disc, outside it and in the margin: the dark sheet.
  for (const glm::ivec2 p : {glm::ivec2{cx, cy}, glm::ivec2{cx, 150}, glm::ivec2{15, cy}, glm::ivec2{cx, 12}})
    EXPECT_LT(brightness(at(p.x, p.y)), 0.15f) << p.x << "," << p.y;
  // The outer border line 26 pixels in, the inner one 38, as on the shipped cards.
  EXPECT_GT(brightness(at(26, cy)), 0.5f);
  EXPECT_GT(brightness(at(cx, LineArtFilter::kHeight - 1 - 38)), 0.4f);
  EXPECT_LT(brightness(at(32, cy)), 0.15f);
  EXPECT_EQ(at(5, 5).a, 255);

  // Its line weights (half size): the ring weighs, the border does not.
  const auto weights = readPixels(filter.lineWeights());
  ASSERT_EQ(weights.size(), std::size_t(LineArtFilter::kWorkWidth) * LineArtFilter::kWorkHeight);
  auto weight = [&](int x, int y) { return weights[std::size_t(y / 2) * LineArtFilter::kWorkWidth + x / 2].r; };
  int ring = 0;
  for (int k = -4; k <= 4; k += 2) ring = std::max(ring, int(weight(cx + r + k, cy)));
  EXPECT_GT(ring, 128);
  EXPECT_EQ(weight(26, cy), 0);
  EXPECT_EQ(weight(cx, cy), 0);
}

TEST_F(LineArtFilterTest, MoreDetailDrawsFainterEdgesToo) {
  LineArtFilter filter(fadingSteps());
  ASSERT_TRUE(filter.valid());
  int previous = 0;
  for (const float detail : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(detail);
    ASSERT_TRUE(filter.render(detail, {}));
    const auto pixels = readPixels(filter.cover());
    const int lines = linesAcross(pixels, LineArtFilter::kHeight / 2);
    EXPECT_GT(lines, previous);
    EXPECT_LE(lines, 4);
    previous = lines;
  }
  EXPECT_EQ(previous, 4);
}

TEST_F(LineArtFilterTest, FrameChoosesWhatTheCardShows) {
  // Zoomed in on the disc's centre, the whole card is inside the disc: no lines.
  LineArtFilter filter(discPicture(600, 600, 0.3f));
  ASSERT_TRUE(filter.render(0.5f, {{0.5f, 0.5f}, 4.0f}));
  EXPECT_LT(litShare(readPixels(filter.cover())), 0.001f);
  // Back to the whole picture, the ring is drawn again (the kept luminance is redone).
  ASSERT_TRUE(filter.render(0.5f, {}));
  EXPECT_GT(litShare(readPixels(filter.cover())), 0.005f);
}

TEST_F(LineArtFilterTest, WithoutAPictureItIsNotValid) {
  LineArtFilter filter(nullptr);
  EXPECT_FALSE(filter.valid());
  EXPECT_FALSE(filter.render(0.5f, {}));
}

}  // namespace
}  // namespace pel
