// Command lists on the headless context: clears, rectangle clears, the
// unit-square projection, read-back orientation, the scaled full-target copy
// and mesh faults.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "draw_helpers.h"
#include "platform/render/readable_texture.h"
#include "platform/render/region_copy.h"
#include "platform/render/render_log.h"
#include "support/gl_fixture.h"

namespace {
using namespace render_test;
using pel::RenderTarget;

// Each test records a command list, executes it and compares the pixels read back, mostly byte for
// byte. The helpers clear and draw record and execute a list of their own, so their work is
// submitted by the time they return and their order in a test is the drawing order. Pixels read
// back form one row-major array with the bottom row first, so pixel (x, y) sits at y * width + x.
// Fault tests open a LogCapture before the faulty call, then check the error codes and that no
// pixel changed where it must not.
class CommandListTest : public pel::test::GlTest {};

TEST_F(CommandListTest, ClearFillsTheWholeTargetAndOnlyIt) {
  auto target = RenderTarget::create(37, 23);  // odd sizes catch a viewport left at another size
  auto other = RenderTarget::create(64, 64);
  // Cleared before the target, so anything the second clear spilled into it would still be there
  // when it is read.
  clear(other, glm::vec4(0));
  // Times 255 these come to 255, 153, 51 and 102, all whole numbers, so the comparison needs no
  // tolerance.
  clear(target, glm::vec4(1.0f, 0.6f, 0.2f, 0.4f));
  const auto pixels = readPixels(target);
  ASSERT_EQ(pixels.size(), 37u * 23u);
  for (const glm::u8vec4& p : pixels) ASSERT_EQ(p, glm::u8vec4(255, 153, 51, 102));
  for (const glm::u8vec4& p : readPixels(other)) ASSERT_EQ(p, glm::u8vec4(0));
}

TEST_F(CommandListTest, ClearRectFillsOnlyItsPixelsCountedFromTheBottomLeft) {
  auto target = RenderTarget::create(7, 5);
  pel::CommandList list;
  list.setRenderTarget(target);
  list.clearColor(glm::vec4(0));
  // The arguments are x, y, width and height: columns 1 to 3 of rows 2 and 3, six pixels of the
  // 35.
  list.clearRect(1, 2, 3, 2, glm::vec4(1, 0, 0, 1));
  list.clearRect(5, 0, 0, 5, glm::vec4(0, 1, 0, 1));  // empty rectangles clear nothing
  // A negative height counts as empty too; green anywhere in the picture would fail the loop
  // below.
  list.clearRect(6, 0, 1, -1, glm::vec4(0, 1, 0, 1));
  list.execute();
  const auto pixels = readPixels(target);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      const bool inside = x >= 1 && x < 4 && y >= 2 && y < 4;
      EXPECT_EQ(pixels[y * 7 + x], inside ? glm::u8vec4(255, 0, 0, 255) : glm::u8vec4(0)) << x << "," << y;
    }

  // A whole-target clear after a rectangle is not clipped to it.
  list.clear();
  // The list is recorded anew after clear(), target included, since a list that sets no target
  // goes to the screen.
  list.setRenderTarget(target);
  // If the clip of this one-pixel rectangle stayed on, the blue clear would leave the other 34
  // pixels as the first list made them.
  list.clearRect(0, 0, 1, 1, glm::vec4(1));
  list.clearColor(glm::vec4(0, 0, 1, 1));
  list.execute();
  for (const glm::u8vec4& p : readPixels(target)) ASSERT_EQ(p, glm::u8vec4(0, 0, 255, 255));
}

TEST_F(CommandListTest, UnitSquareMapsOntoTheWholeTargetWithOriginBottomLeft) {
  // The sides differ so that mixed-up axes show: 0.25 of 8 columns and 0.5 of 4 rows are both 2
  // pixels, but swapped they would give 1 and 4.
  auto target = RenderTarget::create(8, 4);
  clear(target, glm::vec4(0));
  // The left quarter of the bottom half: pixels x 0..1, y 0..1.
  draw(target, quad(0, 0, 0.25f, 0.5f), solidMaterial(kSolidShader, glm::vec4(1)));
  const auto pixels = readPixels(target);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(pixels[y * 8 + x].r, (x < 2 && y < 2) ? 255 : 0) << x << "," << y;
}

TEST_F(CommandListTest, ReadPixelsPlacesTheRectangleAtTheDestination) {
  auto target = RenderTarget::create(4, 4);
  clear(target, glm::vec4(0));
  draw(target, quad(0, 0, 0.25f, 0.25f), solidMaterial(kSolidShader, glm::vec4(1, 0, 0, 1)));
  // The texture's readPixels names no source; it reads the active target, which is therefore set
  // after the draw has run its own list.
  RenderTarget::setActive(target);
  auto copy = pel::ReadableTexture::create(6, 6);
  // Source x and y, width and height, then destination x and y: target pixels (0..1, 0..1) land on
  // (3..4, 1..2) of the copy.
  ASSERT_TRUE(copy->readPixels(0, 0, 2, 2, 3, 1));
  EXPECT_EQ(copy->getPixel(3, 1), glm::vec4(1, 0, 0, 1));  // the target's (0, 0)
  // This is the target's (1, 0). The quad covers 0.25 of 4 pixels, just one, so it stayed at zero.
  EXPECT_EQ(copy->getPixel(4, 1), glm::vec4(0));
  EXPECT_EQ(copy->getPixel(0, 0), glm::vec4(0));
}

TEST_F(CommandListTest, ReadPixelsOutsideTheSourceFailsWithAnErrorLine) {
  auto target = RenderTarget::create(4, 4);
  RenderTarget::setActive(target);
  auto copy = pel::ReadableTexture::create(8, 8);
  pel::LogCapture log;
  // Five columns from x = 0 pass the source's four, while the 8 x 8 destination has room, so only
  // the source can be the reason.
  EXPECT_FALSE(copy->readPixels(0, 0, 5, 4, 0, 0));
  // The size alone would fit; it is offset plus size, 2 + 4 = 6, that passes the edge.
  EXPECT_FALSE(copy->readPixels(2, 2, 4, 4, 0, 0));
  EXPECT_EQ(log.errorCount(pel::render_log::kReadOutOfBounds), 2);
  // The target is released while it is still the active one, and the read then reports a code of
  // its own even though the rectangle would fit.
  target->release();
  EXPECT_FALSE(copy->readPixels(0, 0, 1, 1, 0, 0));
  EXPECT_TRUE(log.hasError(pel::render_log::kReadFromReleasedTarget));
}

TEST_F(CommandListTest, ScreenIsTheDefaultTarget) {
  pel::CommandList list;
  list.clearColor(glm::vec4(0, 1, 0, 1));
  list.execute();
  EXPECT_EQ(pixel(nullptr, 0, 0), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(pixel(nullptr, 127, 127), glm::u8vec4(0, 255, 0, 255));
}

TEST_F(CommandListTest, ViewProjectionPlacesLaterDraws) {
  auto target = RenderTarget::create(4, 4);
  clear(target, glm::vec4(0));
  pel::CommandList list;
  list.setRenderTarget(target);
  // A projection over (0..4, 0..4) makes the unit quad one pixel.
  list.setViewProjection(glm::mat4(1.0f), glm::mat4(glm::vec4(0.5f, 0, 0, 0), glm::vec4(0, 0.5f, 0, 0),
                                                    glm::vec4(0, 0, 1, 0), glm::vec4(-1, -1, 0, 1)));
  // The model matrix moves the quad to x 2..3, y 1..2. The projection maps v to v * 0.5 - 1,
  // giving 0..0.5 and -0.5..0 in clip space, which on 4 pixels is column 2 of row 1, index 6.
  list.drawMesh(quad(0, 0, 1, 1), glm::translate(glm::mat4(1.0f), glm::vec3(2, 1, 0)),
                solidMaterial(kSolidShader, glm::vec4(1)));
  list.execute();
  const auto pixels = readPixels(target);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(pixels[i].r, i == 1 * 4 + 2 ? 255 : 0) << i;
}

// A 2 x 2 texture copied over a 4 x 4 target: point filtering makes 2 x 2
// blocks; bilinear blends neighbours and clamps at the edges.
TEST_F(CommandListTest, FullTargetCopyScalesTheSource) {
  auto source = pel::ReadableTexture::create(2, 2);
  source->setPixel(0, 0, glm::vec4(1, 0, 0, 1));
  source->setPixel(1, 0, glm::vec4(0, 1, 0, 1));
  source->setPixel(0, 1, glm::vec4(0, 0, 1, 1));
  source->setPixel(1, 1, glm::vec4(1, 1, 1, 0));
  source->apply();
  auto target = RenderTarget::create(4, 4);

  source->setFilterMode(pel::FilterMode::Point);
  pel::copyToTarget(source, target);
  auto pixels = readPixels(target);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Integer division gives the blocks: columns 0 and 1 take texel 0, columns 2 and 3 take
      // texel 1.
      const glm::vec4 expected = source->getPixel(x / 2, y / 2);
      EXPECT_EQ(pixels[y * 4 + x], glm::u8vec4(expected * 255.0f)) << x << "," << y;
    }

  source->setFilterMode(pel::FilterMode::Bilinear);
  pel::copyToTarget(source, target);
  pixels = readPixels(target);
  // The pixel's centre lies at 0.5 / 4 of the width, which is 0.25 texels, before the first
  // texel's centre at 0.5, so clamping leaves nothing to blend with.
  EXPECT_EQ(pixels[0], glm::u8vec4(255, 0, 0, 255));  // corner: the corner texel alone
  // (1, 0) samples 3/4 of texel (0, 0) and 1/4 of texel (1, 0).
  EXPECT_NEAR(pixels[1].r, 191, 1);
  // 255 * 3/4 is 191.25 and 255 * 1/4 is 63.75; the tolerance of 1 allows for how the GPU rounds
  // its filter weights.
  EXPECT_NEAR(pixels[1].g, 64, 1);
  EXPECT_EQ(pixels[15], glm::u8vec4(255, 255, 255, 0));
}

TEST_F(CommandListTest, CopyWithAMaterialBlendsAsItSays) {
  auto source = pel::ReadableTexture::create(1, 1);
  source->setPixel(0, 0, glm::vec4(0.2f));
  source->apply();
  auto target = RenderTarget::create(2, 2);
  clear(target, glm::vec4(0.6f));
  auto material = pel::Material::create(pel::Shader::fromSource("subtract-copy", R"(
#pragma blend One One
#pragma blendop ReverseSubtract
uniform sampler2D _MainTex;
#pragma vertex
out vec2 uv;
void main() { uv = pel_TexCoord; gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0); }
#pragma fragment
in vec2 uv;
void main() { pel_FragColor = texture(_MainTex, uv); }
)"));
  pel::copyToTarget(source, target, material);
  // ReverseSubtract takes the source from the target: 153 - 51 = 102 in all four channels. The
  // other way round would go below zero and clamp to 0.
  EXPECT_EQ(pixel(target, 1, 1), glm::u8vec4(102));
  EXPECT_EQ(material->mainTexture(), nullptr);  // the source is not left in the material
}

TEST_F(CommandListTest, DrawsNothingIntoAReleasedTarget) {
  auto target = RenderTarget::create(2, 2);
  clear(target, glm::vec4(0));
  target->release();
  EXPECT_FALSE(target->valid());
  clear(target, glm::vec4(1));  // must not fall back onto the screen or another target
  // The test never clears the screen itself, so it relies on the screen being zero when it starts;
  // a stray white clear would read 255.
  EXPECT_EQ(pixel(nullptr, 0, 0), glm::u8vec4(0));
}

TEST_F(CommandListTest, BadRenderTargetSizesAreErrorLinesAndInvalidTargets) {
  pel::LogCapture log;
  // A zero width, a negative height and a width of 1048576. Each create still returns an object,
  // so callers test valid() and not the pointer.
  for (auto [w, h] : {std::pair{0, 4}, std::pair{4, -1}, std::pair{1 << 20, 1}}) {
    auto target = RenderTarget::create(w, h);
    EXPECT_FALSE(target->valid()) << w << " x " << h;
  }
  EXPECT_EQ(log.errorCount(pel::render_log::kTargetSizeInvalid), 3);
}

TEST_F(CommandListTest, MeshIndexPastItsVerticesIsAnErrorAndNoDraw) {
  auto target = RenderTarget::create(2, 2);
  clear(target, glm::vec4(0));
  auto mesh = quad(0, 0, 1, 1);
  // The quad has vertices 0 to 3, so 4 is the first index past the end.
  const std::array<std::uint32_t, 3> bad{0, 1, 4};
  mesh->setIndices(bad);
  // Opened after setIndices, so the one error counted comes from the draw.
  pel::LogCapture log;
  draw(target, mesh, solidMaterial(kSolidShader, glm::vec4(1)));
  EXPECT_EQ(log.errorCount(pel::render_log::kMeshIndexPastEnd), 1);
  EXPECT_EQ(pixel(target, 0, 0), glm::u8vec4(0));
}

TEST_F(CommandListTest, MeshRewrittenInPlaceDrawsItsNewPositions) {
  auto target = RenderTarget::create(4, 1);
  auto material = solidMaterial(kSolidShader, glm::vec4(1));
  auto mesh = quad(0, 0, 0.25f, 1);
  clear(target, glm::vec4(0));
  // This first draw matters: if the mesh kept using vertex data from it, the second draw would
  // light pixel 0 again and not pixel 3.
  draw(target, mesh, material);
  const std::array<glm::vec3, 4> moved{{{0.75f, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.75f, 1, 0}}};
  // Only the positions change; the four corners keep their order, so the old indices still form
  // the quad.
  mesh->setVertices(moved);
  clear(target, glm::vec4(0));
  draw(target, mesh, material);
  const auto pixels = readPixels(target);
  EXPECT_EQ(pixels[0].r, 0);
  EXPECT_EQ(pixels[3].r, 255);
}

// Where a target's pixels changed, as its reader takes it: a new target
// everywhere; then each draw's box (a pixel more round it), rectangle clears,
// region copies; whole clears, copies and uploads everywhere; taking the
// changes forgets them.
TEST_F(CommandListTest, ATargetNotesWhereItsPixelsChanged) {
  auto target = RenderTarget::create(40, 20);
  EXPECT_TRUE(target->takeChanges().everywhere);
  const RenderTarget::Changes none = target->takeChanges();
  EXPECT_FALSE(none.everywhere);
  EXPECT_TRUE(none.areas.empty());

  // On 40 x 20 pixels the quad covers x 10..20 and y 10..15; one pixel more on each side gives the
  // box {9, 9, 21, 16}, whose upper corner is exclusive.
  draw(target, quad(0.25f, 0.5f, 0.5f, 0.75f), solidMaterial(kSolidShader, glm::vec4(1)));
  pel::CommandList list;
  list.setRenderTarget(target);
  list.clearRect(30, 2, 5, 3, glm::vec4(0));
  list.execute();
  auto other = RenderTarget::create(8, 8);
  // Only 4 x 4 of the 8 x 8 source fits at (36, 16), so the noted box ends at the target's edge,
  // (40, 20).
  pel::copyRegion(*other, {0, 0, 8, 8}, *target, {36, 16});
  RenderTarget::Changes changes = target->takeChanges();
  EXPECT_FALSE(changes.everywhere);
  // The vectors are compared in order, so the areas must come in the order the changes were made.
  EXPECT_EQ(changes.areas, (std::vector<glm::ivec4>{{9, 9, 21, 16}, {30, 2, 35, 5}, {36, 16, 40, 20}}));
  const std::vector<glm::u8vec4> pixels = readPixels(target);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      if (pixels[static_cast<std::size_t>(y) * 40 + x].r == 255) {
        ASSERT_TRUE(x >= 9 && x < 21 && y >= 9 && y < 16) << "drawn outside the noted box at " << x << "," << y;
      }

  for (const auto& change : std::vector<std::function<void()>>{
           [&] { clear(target, glm::vec4(0)); },
           [&] { pel::copyToTarget(other, target); },
           [&] { target->writeRgba8(std::vector<std::uint8_t>(40 * 20 * 4, 7)); },
           [&] {
             // One note more than kMaxChangedAreas, so the list of areas overflows and gives way
             // to everywhere. The remainder keeps each box within the 40 columns.
             for (int i = 0; i <= static_cast<int>(RenderTarget::kMaxChangedAreas); ++i)
               target->noteChange({i % 40, 0, i % 40 + 1, 1});
           }}) {
    change();
    EXPECT_TRUE(target->takeChanges().everywhere);
    // Besides checking that taking forgets, this leaves the target without changes for the next
    // entry of the loop.
    EXPECT_FALSE(target->takeChanges().everywhere);
  }
}

}  // namespace
