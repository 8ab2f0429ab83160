// Read-backs on the headless context: every way pixels come back from the
// GPU sees the drawing queued before it, also a clear of a target that was
// sampled before and after it (the scratch screen's restart, then a save).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "draw_helpers.h"
#include "platform/render/readable_texture.h"
#include "platform/render/texture_pixels.h"
#include "support/gl_fixture.h"

namespace {
using namespace render_test;
using pel::RenderTarget;

using ReadBack = std::function<std::vector<std::uint8_t>(const std::shared_ptr<RenderTarget>&)>;

struct ReadPath {
  std::string name;
  ReadBack read;
};

const ReadPath kPaths[] = {
    {"RenderTargetReadRgba8",
     [](const std::shared_ptr<RenderTarget>& target) {
       std::vector<std::uint8_t> rgba;
       target->readRgba8(rgba);
       return rgba;
     }},
    {"TexturePixels",
     [](const std::shared_ptr<RenderTarget>& target) {
       std::vector<std::uint8_t> rgba;
       pel::texturePixels(*target, rgba);
       return rgba;
     }},
    {"ReadableTextureReadPixels",
     [](const std::shared_ptr<RenderTarget>& target) {
       const std::shared_ptr<RenderTarget> previous = RenderTarget::active();
       RenderTarget::setActive(target);
       auto copy = pel::ReadableTexture::create(target->width(), target->height());
       copy->readPixels(0, 0, target->width(), target->height(), 0, 0);
       RenderTarget::setActive(previous);
       return copy->rgba8();
     }},
};

class ReadBackTest : public pel::test::GlTest, public ::testing::WithParamInterface<ReadPath> {};

// The software rasteriser's threads got this wrong in most rounds: the
// cleared target read back with the stroke still in it.
TEST_P(ReadBackTest, AClearBetweenTwoSamplingsOfTheTargetIsSeen) {
  constexpr int kRounds = 12;
  int stale = 0;
  for (int round = 0; round < kRounds; ++round) {
    auto mask = RenderTarget::create(720, 1080);
    auto screen = RenderTarget::create(540, 960);
    clear(mask, glm::vec4(0));
    draw(mask, quad(0.1f, 0.4f, 0.9f, 0.6f), solidMaterial(kSolidShader, glm::vec4(1)));
    pel::copyToTarget(mask, screen);  // a frame draws the card from its mask
    clear(mask, glm::vec4(0));        // the mask is cleared outside the frame
    pel::copyToTarget(mask, screen);  // the next frame draws it again
    const std::vector<std::uint8_t> rgba = GetParam().read(mask);
    ASSERT_EQ(rgba.size(), 720u * 1080u * 4u);
    for (std::uint8_t b : rgba)
      if (b != 0) {
        ++stale;
        break;
      }
  }
  EXPECT_EQ(stale, 0) << "rounds of " << kRounds << " that read the mask from before its clear";
}

INSTANTIATE_TEST_SUITE_P(Paths, ReadBackTest, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<ReadPath>& info) { return info.param.name; });

}  // namespace
