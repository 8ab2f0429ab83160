// Readable textures: 8-bit and half-float CPU copies, upload and read-back.
#include <gtest/gtest.h>

#include "draw_helpers.h"
#include "platform/render/png.h"
#include "platform/render/readable_texture.h"
#include "platform/render/render_log.h"
#include "support/gl_fixture.h"

namespace {
using namespace render_test;
using pel::ReadableTexture;
using pel::TextureFormat;

class TextureTest : public pel::test::GlTest {};

TEST_F(TextureTest, HalfFloatKeepsValuesBeyondTheEightBitRangeUntilDrawn) {
  auto half = ReadableTexture::create(2, 1, TextureFormat::RGBAHalf);
  half->setPixel(0, 0, glm::vec4(1.5f, -0.25f, 0.25f, 1.0f));
  // Exact equality works because these values are short sums of powers of two, which a half float
  // stores without rounding.
  EXPECT_EQ(half->getPixel(0, 0), glm::vec4(1.5f, -0.25f, 0.25f, 1.0f));
  half->apply();
  auto target = pel::RenderTarget::create(2, 1);
  pel::copyToTarget(half, target);
  // 1.5 is cut to 1 and becomes 255, -0.25 is cut to 0, and 0.25 * 255 = 63.75 rounds to 64.
  EXPECT_EQ(pixel(target, 0, 0), glm::u8vec4(255, 0, 64, 255));  // clamped by the 8-bit target
}

TEST_F(TextureTest, ReadBackIntoHalfFloatStoresTheTargetsValues) {
  auto target = pel::RenderTarget::create(2, 2);
  clear(target, glm::vec4(0.2f, 0.4f, 0.6f, 0.8f));
  // readPixels takes its pixels from the active target, so this has to come before the read.
  pel::RenderTarget::setActive(target);
  auto half = ReadableTexture::create(2, 2, TextureFormat::RGBAHalf);
  ASSERT_TRUE(half->readPixels(0, 0, 2, 2, 0, 0));
  // The 8-bit target stores 0.4 as 102. Converting 102/255 to a half float rounds it slightly,
  // hence the tolerance.
  EXPECT_NEAR(half->getPixel(1, 1).g, 102.0f / 255.0f, 1e-3f);
}

TEST_F(TextureTest, NoLongerReadableTextureStillDrawsButRefusesCpuAccess) {
  auto texture = ReadableTexture::create(1, 1);
  texture->setPixel(0, 0, glm::vec4(0, 1, 0, 1));
  // Passing true uploads the pixels and then gives up the CPU copy, so the texture stays valid for
  // drawing but can't be read.
  texture->apply(true);
  EXPECT_FALSE(texture->isReadable());
  EXPECT_TRUE(texture->valid());
  auto target = pel::RenderTarget::create(1, 1);
  pel::copyToTarget(texture, target);
  EXPECT_EQ(pixel(target, 0, 0), glm::u8vec4(0, 255, 0, 255));
  // Capture starts after the successful draw, so only the refused calls below are counted.
  pel::LogCapture log;
  EXPECT_EQ(texture->getPixel(0, 0), glm::vec4(0));
  texture->setPixel(0, 0, glm::vec4(1));
  EXPECT_TRUE(pel::png::encode(*texture).empty());
  // Three accesses are refused above, but just two lines of this kind are expected.
  EXPECT_EQ(log.errorCount(pel::render_log::kTextureNotReadable), 2);
}

TEST_F(TextureTest, PixelLookupsClampAndWritesOutsideAreIgnored) {
  auto texture = ReadableTexture::create(2, 2);
  texture->setPixel(1, 1, glm::vec4(1));
  texture->setPixel(5, -1, glm::vec4(0.5f));
  // (9, 9) clamps to (1, 1), the texel set to white above. (-3, 0) clamps to (0, 0), which was
  // never written and still holds zero.
  EXPECT_EQ(texture->getPixel(9, 9), glm::vec4(1));
  EXPECT_EQ(texture->getPixel(-3, 0), glm::vec4(0));
}

TEST_F(TextureTest, BadSizeIsAnErrorLineAndAnEmptyTexture) {
  pel::LogCapture log;
  // A refused size still yields an object, not null, so callers have to ask valid() before using
  // it.
  auto texture = ReadableTexture::create(0, 3);
  EXPECT_EQ(texture->width(), 0);
  EXPECT_FALSE(texture->valid());
  EXPECT_TRUE(texture->rgba8().empty());
  EXPECT_EQ(log.errorCount(pel::render_log::kTextureSizeInvalid, "0 x 3"), 1);
}

TEST_F(TextureTest, MadeFromPixelsItDrawsThemWithItsSamplingAndKeepsACopyOnlyWhenAsked) {
  // 2 x 2, bottom row first: red, green / blue, white.
  const std::vector<std::uint8_t> rgba{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  // Both passes must draw the same picture, which shows that drawing does not depend on the CPU
  // copy.
  for (bool keep : {true, false}) {
    auto texture = ReadableTexture::fromRgba8(2, 2, rgba, pel::FilterMode::Point, pel::WrapMode::Repeat, keep);
    ASSERT_TRUE(texture->valid());
    EXPECT_EQ(texture->isReadable(), keep);
    EXPECT_EQ(texture->filterMode(), pel::FilterMode::Point);
    EXPECT_EQ(texture->wrapMode(), pel::WrapMode::Repeat);
    if (keep) {
      EXPECT_EQ(texture->rgba8(), rgba);
    }
    auto target = pel::RenderTarget::create(2, 2);
    pel::copyToTarget(texture, target);
    // Point sampling at equal sizes maps texel to pixel, so four corner checks cover the image and
    // confirm that the first row of bytes is the bottom one.
    EXPECT_EQ(pixel(target, 0, 0), glm::u8vec4(255, 0, 0, 255)) << keep;
    EXPECT_EQ(pixel(target, 1, 0), glm::u8vec4(0, 255, 0, 255)) << keep;
    EXPECT_EQ(pixel(target, 0, 1), glm::u8vec4(0, 0, 255, 255)) << keep;
    EXPECT_EQ(pixel(target, 1, 1), glm::u8vec4(255, 255, 255, 255)) << keep;
  }
  pel::LogCapture log;
  // 2 x 3 pixels of four bytes need 24 bytes and only 16 are given, so the result is an empty
  // texture and one error line.
  auto wrong = ReadableTexture::fromRgba8(2, 3, rgba, pel::FilterMode::Bilinear, pel::WrapMode::Clamp);
  EXPECT_FALSE(wrong->valid());
  EXPECT_EQ(wrong->width(), 0);
  EXPECT_EQ(log.errorCount(pel::render_log::kPixelCountMismatch, "16 bytes for a texture of 2 x 3"), 1);
}

}  // namespace
