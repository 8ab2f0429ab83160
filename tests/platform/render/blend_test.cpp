// Blending into an 8-bit target: the operation comes from a float property
// of the material, and results clamp at 0 and 1.
#include <gtest/gtest.h>

#include "draw_helpers.h"
#include "support/gl_fixture.h"

namespace {
using namespace render_test;

struct BlendCase {
  const char* name;
  float op;          // value of "_BlendOpValue"
  float start;       // the target's value before the stamps
  float stamp;       // value of each stamp, all four channels
  int stamps;
  int expected;      // resulting byte in every channel
};

class BlendTest : public pel::test::GlTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, StampsCombineAndClampInEveryPixel) {
  const BlendCase& c = GetParam();
  auto target = pel::RenderTarget::create(8, 8);
  clear(target, glm::vec4(c.start));
  auto material = solidMaterial(kSolidBlendShader, glm::vec4(c.stamp));
  material->setFloat("_BlendOpValue", c.op);
  auto mesh = quad(0, 0, 1, 1);
  for (int i = 0; i < c.stamps; ++i) draw(target, mesh, material);
  for (const glm::u8vec4& p : readPixels(target)) ASSERT_EQ(p, glm::u8vec4(c.expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Ops, BlendTest,
    ::testing::Values(BlendCase{"add_accumulates", 0, 0.0f, 0.2f, 2, 102},
                      BlendCase{"add_saturates_at_1", 0, 0.0f, 0.6f, 2, 255},
                      BlendCase{"add_on_full_stays_full", 0, 1.0f, 0.2f, 1, 255},
                      BlendCase{"reverse_subtract_takes_away", 2, 1.0f, 0.2f, 1, 204},
                      BlendCase{"reverse_subtract_saturates_at_0", 2, 0.4f, 0.6f, 2, 0},
                      BlendCase{"reverse_subtract_on_empty_stays_empty", 2, 0.0f, 0.6f, 1, 0},
                      BlendCase{"unknown_value_means_add", 7, 0.0f, 0.2f, 1, 51}),
    [](const auto& info) { return std::string(info.param.name); });

using BlendSwitchTest = pel::test::GlTest;

// One shared material switched between modes: the next draw uses the new op.
TEST_F(BlendSwitchTest, ChangingTheFloatSwitchesTheNextDraw) {
  auto target = pel::RenderTarget::create(4, 4);
  clear(target, glm::vec4(0));
  auto material = solidMaterial(kSolidBlendShader, glm::vec4(0.6f));
  auto mesh = quad(0, 0, 1, 1);
  material->setFloat("_BlendOpValue", 0);
  draw(target, mesh, material);
  material->setFloat("_BlendOpValue", 2);
  material->setVector("_Color", glm::vec4(0.2f));
  draw(target, mesh, material);
  EXPECT_EQ(pixel(target, 2, 2), glm::u8vec4(102));
  EXPECT_TRUE(material->hasProperty("_BlendOpValue"));
}

}  // namespace
