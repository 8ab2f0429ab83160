/*
 * Checks the vertices built for UI images, with no graphics context: stretched, sliced, tiled and
 * partly filled. Tests go through build(), which returns a flat list with four vertices per quad,
 * so the length of the list tells the number of quads. Where the exact cutting does not matter,
 * coverage() reduces the list to an area and a centroid.
 */
#include "platform/ui/image_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace pel {
namespace {

const glm::vec4 kWhite(1.0f);

// The frame may be null, as in the fill test; texture coordinates then run from 0 to 1 over the
// rectangle.
std::vector<UiVertex> build(const Rect& rect, const SpriteFrame* frame, ImageShape shape) {
  std::vector<UiVertex> out;
  buildImageQuads(rect, frame, shape, kWhite, out);
  return out;
}

// Area and centroid of the quads (each quad is two triangles 0-1-2, 0-2-3).
struct Coverage {
  float area = 0.0f;
  glm::vec2 centroid{0.0f};
};
Coverage coverage(const std::vector<UiVertex>& v) {
  Coverage c;
  glm::vec2 weighted(0.0f);
  // Adding 3 on the left, rather than subtracting it from the size, keeps an empty list from
  // wrapping round to a huge unsigned number.
  for (size_t q = 0; q + 3 < v.size(); q += 4)
    for (auto [i, j, k] : {std::array<size_t, 3>{0, 1, 2}, std::array<size_t, 3>{0, 2, 3}}) {
      const glm::vec2 a(v[q + i].position), b(v[q + j].position), d(v[q + k].position);
      // Half the cross product of two edges. The absolute value makes the winding irrelevant, and
      // a quad folded into a triangle simply adds nothing for its flat half.
      const float area = std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
      c.area += area;
      // A triangle's centroid is the mean of its corners; weighting by area makes the final
      // division give the centroid of the whole shape.
      weighted += area * (a + b + d) / 3.0f;
    }
  // With nothing drawn the area is 0 and the centroid stays at zero instead of becoming NaN.
  if (c.area > 0.0f) c.centroid = weighted / c.area;
  return c;
}

TEST(ImageMesh, SimpleStretchesTheSpriteRectangleOverTheElement) {
  // The sprite takes x 10..40 and y 20..60 of a 100 x 100 texture, hence 0.1 to 0.4 and 0.2 to
  // 0.6. Vertices 0 and 2 are the bottom-left and top-right corners.
  const SpriteFrame frame{{100, 100}, {10, 20, 30, 40}, {}, 100};
  const auto v = build({-50, -25, 100, 50}, &frame, {});
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(glm::vec2(v[0].position), glm::vec2(-50, -25));
  EXPECT_EQ(glm::vec2(v[2].position), glm::vec2(50, 25));
  EXPECT_FLOAT_EQ(v[0].uv.x, 0.1f);
  EXPECT_FLOAT_EQ(v[0].uv.y, 0.2f);
  EXPECT_FLOAT_EQ(v[2].uv.x, 0.4f);
  EXPECT_FLOAT_EQ(v[2].uv.y, 0.6f);
}

TEST(ImageMesh, PreserveAspectShrinksOneAxisAndCentres) {
  const SpriteFrame frame{{200, 100}, {0, 0, 200, 100}, {}, 100};
  ImageShape shape;
  shape.preserveAspect = true;
  // The sprite is twice as wide as high, so at width 100 it is 50 high, and the 50 left over is
  // split into 25 below and 25 above.
  const auto v = build({0, 0, 100, 100}, &frame, shape);
  EXPECT_EQ(glm::vec2(v[0].position), glm::vec2(0, 25));
  EXPECT_EQ(glm::vec2(v[2].position), glm::vec2(100, 75));
}

TEST(ImageMesh, SlicedKeepsTheBorderAtItsPixelSizeAndStretchesTheMiddle) {
  struct Case {
    const char* name;
    Rect rect;
    float ppu;
    bool fillCenter;
    size_t quads;
    std::array<float, 4> xs;  // column edges
  };
  // Three columns by three rows make 9 quads, or 8 without the centre. At 200 pixels per unit the
  // border halves to 5. In a rectangle 10 wide, two borders of 10 do not fit: each shrinks to 5,
  // the middle column vanishes and 2 x 3 quads remain.
  const Case cases[] = {
      {"three times wide", {0, 0, 90, 30}, 100, true, 9, {0, 10, 80, 90}},
      {"no centre", {0, 0, 90, 30}, 100, false, 8, {0, 10, 80, 90}},
      {"200 pixels per unit", {0, 0, 90, 30}, 200, true, 9, {0, 5, 85, 90}},
      {"narrower than its borders", {0, 0, 10, 30}, 100, true, 6, {0, 5, 5, 10}},
  };
  // A 30 x 30 sprite at (5, 0) of a 40 x 30 texture, border 10 all round.
  for (const Case& c : cases) {
    const SpriteFrame frame{{40, 30}, {5, 0, 30, 30}, {10, 10, 10, 10}, c.ppu};
    ImageShape shape;
    shape.type = ImageType::Sliced;
    shape.fillCenter = c.fillCenter;
    const auto v = build(c.rect, &frame, shape);
    ASSERT_EQ(v.size(), c.quads * 4) << c.name;
    std::vector<float> xs;
    for (const UiVertex& p : v) xs.push_back(p.position.x);
    // Neighbouring quads repeat their shared edges, so sorting and removing duplicates leaves the
    // column edges. The comparison is exact, which means both sides of an edge must be computed to
    // the very same float.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<float> expected(c.xs.begin(), c.xs.end());
    // In the narrow case the two inner edges meet, and 0, 5, 5, 10 becomes 0, 5, 10.
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(xs, expected) << c.name;
  }
  // Texture columns of the first case: the border takes sprite pixels 5..15.
  const SpriteFrame frame{{40, 30}, {5, 0, 30, 30}, {10, 10, 10, 10}, 100};
  ImageShape shape;
  shape.type = ImageType::Sliced;
  const auto v = build({0, 0, 90, 30}, &frame, shape);
  EXPECT_FLOAT_EQ(v[0].uv.x, 5.0f / 40.0f);
  EXPECT_FLOAT_EQ(v[2].uv.x, 15.0f / 40.0f);
}

TEST(ImageMesh, SlicedWithoutABorderDrawsAsSimple) {
  const SpriteFrame frame{{30, 30}, {0, 0, 30, 30}, {}, 100};
  ImageShape shape;
  shape.type = ImageType::Sliced;
  // One stretched quad, not nine with empty borders.
  EXPECT_EQ(build({0, 0, 90, 30}, &frame, shape).size(), 4u);
}

TEST(ImageMesh, TiledRepeatsTheSpriteAtItsSizeAndCutsTheLastTiles) {
  const SpriteFrame frame{{100, 100}, {0, 0, 100, 100}, {}, 100};
  ImageShape shape;
  shape.type = ImageType::Tiled;
  // 250 / 100 gives two whole tiles and a half one, 12 vertices in all. The last tile starts at
  // vertex 8 and spans x 200..250.
  const auto v = build({0, 0, 250, 100}, &frame, shape);
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(glm::vec2(v[8].position), glm::vec2(200, 0));
  EXPECT_EQ(glm::vec2(v[10].position), glm::vec2(250, 100));
  EXPECT_FLOAT_EQ(v[10].uv.x, 0.5f) << "the cut tile shows the left half of the sprite";
  EXPECT_FLOAT_EQ(v[10].uv.y, 1.0f);
}

TEST(ImageMesh, FilledShowsTheFractionFromItsOrigin) {
  struct Case {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;        // of a 100 x 100 rectangle at the origin
    glm::vec2 centroid;
  };
  // The area alone cannot tell which part is shown, so the centroid does: a quarter turn clockwise
  // from the bottom fills the bottom-left quarter, centre (25, 25), and the other direction gives
  // (75, 25). Half of the 90 degree fill is the triangle (0, 0), (0, 100), (100, 100), with its
  // centroid at a third and two thirds. A negative centroid means that it is not checked.
  const Case cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.25f, 2500, {12.5f, 50}},
      {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, 2500, {87.5f, 50}},
      {"vertical from the top", FillMethod::Vertical, 1, true, 0.5f, 5000, {50, 75}},
      {"radial 360 from the bottom, clockwise", FillMethod::Radial360, 0, true, 0.25f, 2500, {25, 25}},
      {"radial 360 from the bottom, counter-clockwise", FillMethod::Radial360, 0, false, 0.25f, 2500, {75, 25}},
      {"radial 360, three quarters", FillMethod::Radial360, 2, true, 0.75f, 7500, {-1, -1}},
      {"radial 180 on the bottom edge, all", FillMethod::Radial180, 0, true, 1.0f, 10000, {50, 50}},
      {"radial 90 at the bottom-left, half", FillMethod::Radial90, 0, true, 0.5f, 5000, {100.0f / 3, 200.0f / 3}},
      {"nothing", FillMethod::Radial360, 0, true, 0.0f, 0, {-1, -1}},
  };
  for (const Case& c : cases) {
    ImageShape shape;
    shape.type = ImageType::Filled;
    shape.fillMethod = c.method;
    shape.fillOrigin = c.origin;
    shape.fillClockwise = c.clockwise;
    shape.fillAmount = c.amount;
    const auto v = build({0, 0, 100, 100}, nullptr, shape);
    const Coverage cov = coverage(v);
    EXPECT_NEAR(cov.area, c.area, 0.5f) << c.name;
    if (c.centroid.x >= 0.0f) {
      EXPECT_NEAR(cov.centroid.x, c.centroid.x, 0.05f) << c.name;
      EXPECT_NEAR(cov.centroid.y, c.centroid.y, 0.05f) << c.name;
    }
    for (const UiVertex& p : v) {
      // Texture coordinates follow the position over the whole picture.
      EXPECT_NEAR(p.uv.x, p.position.x / 100.0f, 1e-5f) << c.name;
      // A partial fill cuts the picture and does not squeeze it into the visible part.
      EXPECT_NEAR(p.uv.y, p.position.y / 100.0f, 1e-5f) << c.name;
    }
  }
}

}  // namespace
}  // namespace pel
