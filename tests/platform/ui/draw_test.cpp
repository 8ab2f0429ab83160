// The UI pass on the real headless GLES context (128 x 128 screen).
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/readable_texture.h"
#include "platform/render/shader.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "support/gl_fixture.h"
#include "ui_fixture.h"

namespace pel::test {
namespace {

constexpr int kSize = kGlScreenSize;

// Holds a scene world and the helpers for placing elements by screen pixel. Each test takes the
// same path: open a scene, set sprites or materials on the loaded components, run one frame, then
// read the screen back and compare single pixels.
class UiDrawTest : public GlTest {
 protected:
  // A sprite over a texture of these pixels (rows bottom first), sampled
  // without filtering.
  static std::shared_ptr<Sprite> spriteOf(int w, int h, const std::vector<glm::u8vec4>& pixels, glm::vec4 border = {}) {
    auto texture = ReadableTexture::create(w, h);
    std::vector<std::uint8_t> bytes;
    // Flattened to four bytes per pixel in the order red, green, blue, alpha.
    for (const auto& p : pixels) bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
    EXPECT_TRUE(texture->setRgba8(bytes));
    // The tests compare exact colours, and smoothing between texels would mix neighbours near
    // their common edge.
    texture->setFilterMode(FilterMode::Point);
    texture->apply();
    return Sprite::create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, 100.0f, border);
  }
  // A pivot-at-bottom-left element whose corner is at screen (x, y).
  static json at(const std::string& name, int x, int y, int w, int h, json comps) {
    // Positions count from the screen's centre, so half the screen is taken off: on 128 pixels, x
    // 10 becomes -54. The last pair is the pivot, which makes the position that of the bottom-left
    // corner.
    json all = {rectAt({x - kSize / 2, y - kSize / 2}, {w, h}, {0, 0})};
    for (auto& c : comps) all.push_back(c);
    return node(name, all);
  }
  // Rows run from the bottom up, like the element positions, so (11, 11) is entry 11 * 128 + 11 =
  // 1419.
  glm::u8vec4 px(const std::vector<glm::u8vec4>& all, int x, int y) { return all[static_cast<size_t>(y * kSize + x)]; }

  UiWorld ui;
};

const glm::u8vec4 kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kNone(0, 0, 0, 0);

TEST_F(UiDrawTest, ImagesDrawTheirColourAndTheirSpriteWhereTheirRectangleIs) {
  ui.open({overlayCanvas({at("Plain", 10, 10, 40, 20, {component("Image", {{"color", {1, 0, 0, 1}}})}),
                          at("Picture", 64, 64, 64, 64, {component("Image")})})});
  // Stretched over 64 pixels, each of the four texels covers 32: red fills x 64..95 and green x
  // 96..127 in the lower half. The samples at 80 and 110 lie well inside their texels.
  ui.get<Image>("Canvas/Picture")->sprite = spriteOf(2, 2, {kRed, kGreen, kBlue, glm::u8vec4(255)});
  ui.frame();
  const auto all = readPixels(nullptr);
  // The plain image covers x 10..49 and y 10..29. Two samples lie just inside opposite corners,
  // the next two just past the right and the top edge.
  EXPECT_EQ(px(all, 11, 11), kRed);
  EXPECT_EQ(px(all, 49, 29), kRed);
  EXPECT_EQ(px(all, 51, 20), kNone);
  EXPECT_EQ(px(all, 30, 31), kNone);
  EXPECT_EQ(px(all, 80, 80), kRed) << "bottom-left texel";
  EXPECT_EQ(px(all, 110, 80), kGreen);
  EXPECT_EQ(px(all, 80, 110), kBlue);
  EXPECT_EQ(px(all, 110, 110), glm::u8vec4(255));
}

TEST_F(UiDrawTest, ASlicedImageKeepsItsBorderColumnsAtTheirPixelWidth) {
  // 30 x 1 sprite: 10 red, 10 green, 10 red; border 10 left and right.
  std::vector<glm::u8vec4> row;
  for (int x = 0; x < 30; ++x) row.push_back(x < 10 || x >= 20 ? kRed : kGreen);
  ui.open({overlayCanvas({at("Bar", 10, 50, 90, 20, {component("Image", {{"type", 1}})})})});
  // The bar is three times as wide as the sprite. Plain stretching would make each red end 30
  // pixels wide; slicing keeps them at x 10..19 and 90..99 and stretches only the green, from 10
  // pixels to 70.
  ui.get<Image>("Canvas/Bar")->sprite = spriteOf(30, 1, row, {10, 0, 10, 0});
  ui.frame();
  const auto all = readPixels(nullptr);
  for (int x : {10, 19, 91, 99}) EXPECT_EQ(px(all, x, 60), kRed) << x;
  for (int x : {21, 55, 89}) EXPECT_EQ(px(all, x, 60), kGreen) << x;
}

TEST_F(UiDrawTest, LaterElementsAndLaterCanvasesDrawOnTopAndHiddenOnesNotAtAll) {
  // At x 70 this element overlaps both Front and Back, so only the order of the canvases can make
  // it show.
  json second = overlayCanvas({at("Over", 60, 0, 20, 20, {component("Image", {{"color", {0, 0, 1, 1}}})})});
  // A name of its own keeps the path "Canvas/Hidden" pointing into the first canvas.
  second["name"] = "Second";
  ui.open({overlayCanvas({at("Back", 0, 0, 80, 20, {component("Image", {{"color", {1, 0, 0, 1}}})}),
                          at("Front", 40, 0, 40, 20, {component("Image", {{"color", {0, 1, 0, 1}}})}),
                          at("Hidden", 0, 40, 40, 20, {component("Image")})}),
           second});
  ui.find("Canvas/Hidden")->setActive(false);
  ui.frame();
  const auto all = readPixels(nullptr);
  // The samples meet one, two and three layers in turn: x 20 only Back, x 50 Back and Front, x 70
  // all three.
  EXPECT_EQ(px(all, 20, 10), kRed);
  EXPECT_EQ(px(all, 50, 10), kGreen);
  EXPECT_EQ(px(all, 70, 10), kBlue);
  EXPECT_EQ(px(all, 20, 50), kNone);
}

TEST_F(UiDrawTest, TranslucentColoursBlendOverWhatIsDrawn) {
  ui.open({overlayCanvas({at("Back", 0, 0, 40, 40, {component("Image", {{"color", {0, 0, 1, 1}}})}),
                          at("Veil", 0, 0, 40, 40, {component("Image", {{"color", {1, 0, 0, 0.5}}})})})});
  ui.frame();
  const glm::u8vec4 p = readPixels(nullptr)[static_cast<size_t>(20 * kSize + 20)];
  // Half of 255 is 127.5 for both red and blue, so a tolerance of 2 leaves room for rounding.
  EXPECT_NEAR(p.r, 128, 2);
  EXPECT_NEAR(p.b, 127, 2);
  // Alpha has to be blended by its own rule. With the colour's factors it would be 0.5 * 0.5 + 1 *
  // 0.5 = 0.75, about 191, and the opaque background would turn see-through.
  EXPECT_EQ(p.a, 255);
}

TEST_F(UiDrawTest, ACameraCanvasDrawsWhereItsCameraSeesIt) {
  json cam = node("Cam", {component("Camera", {{"orthographicSize", 3.0}, {"clearFlags", 1}})});
  // The camera stands far from the origin, so the box can only appear if the canvas is placed in
  // front of it.
  cam["position"] = {50, 50, -10};
  ui.open({cam, node("Canvas",
                     {component("RectTransform"),
                      component("Canvas", {{"renderMode", 1}, {"worldCamera", "/Cam"}, {"planeDistance", 5}})},
                     {at("Box", 32, 32, 32, 64, {component("Image", {{"color", {0, 1, 0, 1}}})})})});
  ui.frame();
  const auto all = readPixels(nullptr);
  // The box covers x 32..63 and y 32..95, the same pixels it would take on an overlay canvas. The
  // first two samples are inside opposite corners, the others just past the right and top edges.
  EXPECT_EQ(px(all, 33, 33), kGreen);
  EXPECT_EQ(px(all, 62, 94), kGreen);
  EXPECT_EQ(px(all, 66, 50), kNone);
  EXPECT_EQ(px(all, 40, 98), kNone);
}

// Four neighbours in a row over one red sprite: the two with a material draw
// through its shader (which shows _MainTex as blue-red-green, so red becomes
// green and green becomes blue), each exactly over its own rectangle; the
// plain ones around them still draw with the UI's own shader.
TEST_F(UiDrawTest, AnImageWithAMaterialDrawsThroughItsShader) {
  auto swizzle = Material::create(Shader::fromSource("ui-swizzle", R"(
#pragma blend SrcAlpha OneMinusSrcAlpha
uniform sampler2D _MainTex;
#pragma vertex
out vec2 v_uv;
void main() {
  v_uv = pel_TexCoord;
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}
#pragma fragment
in vec2 v_uv;
void main() { pel_FragColor = texture(_MainTex, v_uv).brga; }
)"));
  // Stops here if the shader did not compile, since the pixels below would then say nothing about
  // materials.
  ASSERT_TRUE(swizzle->shader()->valid());
  // This copy gets a green texture of its own while its image still has the red sprite. The
  // swizzle turns green into blue and red into green, so blue on screen proves that a material's
  // own texture wins over the sprite.
  auto ownPicture = swizzle->copy();
  ownPicture->setMainTexture(spriteOf(1, 1, {kGreen})->texture());
  ui.open({overlayCanvas({at("Plain", 0, 40, 32, 40, {component("Image")}),
                          at("Through", 32, 40, 32, 40, {component("Image")}),
                          at("PlainAfter", 64, 40, 32, 40, {component("Image")}),
                          at("OwnPicture", 96, 40, 32, 40, {component("Image")})})});
  const auto red = spriteOf(1, 1, {kRed});
  for (const char* name : {"Plain", "Through", "PlainAfter", "OwnPicture"})
    ui.get<Image>(std::string("Canvas/") + name)->sprite = red;
  ui.get<Image>("Canvas/Through")->material = swizzle;
  ui.get<Image>("Canvas/OwnPicture")->material = ownPicture;
  ui.frame();
  const auto all = readPixels(nullptr);
  // Each element is 32 pixels wide and is sampled one pixel in from both sides, such as 1 and 30
  // for x 0..31, so a quad drawn in a neighbour's place would show.
  const struct {
    int x;
    glm::u8vec4 color;
  } cases[] = {{1, kRed}, {30, kRed}, {33, kGreen}, {62, kGreen}, {65, kRed}, {94, kRed}, {97, kBlue}, {126, kBlue}};
  for (const auto& c : cases) {
    // The elements cover y 40..79: rows 41 and 78 are inside, rows 38 and 81 outside.
    EXPECT_EQ(px(all, c.x, 41), c.color) << "x " << c.x;
    EXPECT_EQ(px(all, c.x, 78), c.color) << "x " << c.x;
    EXPECT_EQ(px(all, c.x, 38), kNone) << "below, x " << c.x;
    EXPECT_EQ(px(all, c.x, 81), kNone) << "above, x " << c.x;
  }
  EXPECT_EQ(swizzle->mainTexture(), nullptr) << "the sprite is lent to the draw, not written into the material";
}

TEST_F(UiDrawTest, ATextDrawsItsGlyphsInsideItsRectangle) {
  ui.open({overlayCanvas({at("Label", 14, 34, 100, 60,
                             {component("Text", {{"text", "\xE2\x86\x92"}, {"fontSize", 48}, {"alignment", 4}})})})});
  ui.frame();
  const auto all = readPixels(nullptr);
  int inside = 0, outside = 0, solid = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      solid += px(all, x, y) == glm::u8vec4(255);
      // Pixels less than half covered are skipped, so the soft edge of the glyph counts neither as
      // inside nor as outside.
      if (px(all, x, y).a < 128) continue;
      (x >= 14 && x < 114 && y >= 34 && y < 94 ? inside : outside) += 1;
    }
  // The limits are loose because the exact count depends on the shape of the glyph in the font.
  EXPECT_GT(inside, 100) << "the arrow is drawn";
  EXPECT_EQ(outside, 0);
  EXPECT_GT(solid, 20) << "white where the glyph covers whole pixels";
}

}  // namespace
}  // namespace pel::test
