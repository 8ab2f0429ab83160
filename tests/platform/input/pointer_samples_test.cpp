// A pointer's motion samples of one frame: order, repeats, and the bound.
#include "platform/input/pointer_samples.h"

#include <gtest/gtest.h>

#include <vector>

namespace pel {
namespace {

// Reduces the samples to their x values, which is enough here because the tests keep y at 0.
std::vector<float> xs(const PointerSamples& s) {
  std::vector<float> out;
  for (glm::vec2 p : s) out.push_back(p.x);
  return out;
}

// Only a repeat of the latest sample is dropped, so the 2 that follows 3 stays.
TEST(PointerSamples, KeepsOrderAndDropsARepeatOfTheLastPosition) {
  PointerSamples s;
  for (float x : {1.0f, 2.0f, 2.0f, 3.0f, 2.0f}) s.add({x, 0.0f});
  EXPECT_EQ(xs(s), (std::vector<float>{1, 2, 3, 2}));
  s.clear();
  EXPECT_TRUE(s.empty());
}

// One sample too many drops every second old one: with room for four, 0 1 2 3 and then 100 would
// become 0 2 100. The last x is 200 + 9999 = 10199.
TEST(PointerSamples, AFullListThinsOutEvenlyKeepingTheFirstAndTheLatest) {
  PointerSamples s;
  for (int i = 0; i < static_cast<int>(PointerSamples::Capacity); ++i) s.add({static_cast<float>(i), 0.0f});
  ASSERT_EQ(s.size(), PointerSamples::Capacity);
  s.add({100.0f, 0.0f});
  std::vector<float> expected;
  for (int i = 0; i < static_cast<int>(PointerSamples::Capacity); i += 2) expected.push_back(static_cast<float>(i));
  expected.push_back(100.0f);
  EXPECT_EQ(xs(s), expected);
  for (int i = 0; i < 10000; ++i) s.add({200.0f + static_cast<float>(i), 0.0f});
  EXPECT_LE(s.size(), PointerSamples::Capacity);
  EXPECT_EQ(s[0].x, 0.0f);
  EXPECT_EQ(s.back().x, 10199.0f);
}

}  // namespace
}  // namespace pel
