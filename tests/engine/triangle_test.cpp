#include "engine/triangle.h"

#include <gtest/gtest.h>

namespace {

// The card's triangle for a 4 x 2 surface: the lower-left half of the
// rectangle, whose mapping extended over the plane covers the whole rectangle.
Triangle surfaceTriangle(float bx, float by) {
  return Triangle({-bx / 2, -by / 2, 0}, {-bx / 2, by / 2, 0}, {bx / 2, by / 2, 0}, {0, 0}, {0, 1}, {1, 1});
}

struct UvCase {
  const char* what;
  glm::vec3 point;
  glm::vec2 uv;
};
void PrintTo(const UvCase& c, std::ostream* os) { *os << c.what; }

class TriangleGetUV : public ::testing::TestWithParam<UvCase> {};

TEST_P(TriangleGetUV, MapsThePlaneLinearlyOntoTextureCoordinates) {
  const UvCase& c = GetParam();
  const glm::vec2 uv = surfaceTriangle(4, 2).GetUV(c.point);
  EXPECT_NEAR(uv.x, c.uv.x, 1e-5f) << c.what;
  EXPECT_NEAR(uv.y, c.uv.y, 1e-5f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Points, TriangleGetUV,
    ::testing::Values(UvCase{"centre", {0, 0, 0}, {0.5f, 0.5f}}, UvCase{"vertex 0", {-2, -1, 0}, {0, 0}},
                      UvCase{"vertex 2", {2, 1, 0}, {1, 1}},
                      UvCase{"inside the triangle", {-1, 0.5f, 0}, {0.25f, 0.75f}},
                      // The other half of the rectangle lies outside the triangle.
                      UvCase{"bottom-right corner", {2, -1, 0}, {1, 0}},
                      UvCase{"lower-right half", {1, -0.5f, 0}, {0.75f, 0.25f}},
                      // Beyond the rectangle the mapping goes on linearly.
                      UvCase{"left of the rectangle", {-4, 0, 0}, {-0.5f, 0.5f}},
                      UvCase{"above and right", {4, 3, 0}, {1.5f, 2.0f}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Triangle, CarriesItsTextureCoordinatesOverAnyTriangle) {
  // A tilted triangle with arbitrary coordinates: every vertex maps to its own.
  const Triangle t({1, 2, 3}, {4, -1, 0}, {0, 5, -2}, {0.1f, 0.9f}, {0.7f, 0.2f}, {0.4f, 0.4f});
  for (auto [p, uv] : {std::pair{t.v0, t.uv0}, std::pair{t.v1, t.uv1}, std::pair{t.v2, t.uv2}}) {
    EXPECT_NEAR(t.GetUV(p).x, uv.x, 1e-5f);
    EXPECT_NEAR(t.GetUV(p).y, uv.y, 1e-5f);
  }
  const glm::vec3 centroid = (t.v0 + t.v1 + t.v2) / 3.0f;
  const glm::vec2 mean = (t.uv0 + t.uv1 + t.uv2) / 3.0f;
  EXPECT_NEAR(t.GetUV(centroid).x, mean.x, 1e-5f);
  EXPECT_NEAR(t.GetUV(centroid).y, mean.y, 1e-5f);
}

TEST(Triangle, ADegenerateTriangleMapsEverythingToTheOrigin) {
  // A surface of size zero (no picture found) must not produce NaN positions.
  const glm::vec2 uv = surfaceTriangle(0, 0).GetUV({1, 1, 0});
  EXPECT_EQ(uv, glm::vec2(0.0f));
}

}  // namespace
