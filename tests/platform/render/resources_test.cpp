// Rendering resources from the resource folder: pictures with their import
// files, sprites decoded at their first need, shaders, material files, and
// layouts that name them by path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/render/camera.h"
#include "platform/render/png_codec.h"
#include "platform/render/png_log.h"
#include "platform/render/register_types.h"
#include "platform/render/render_log.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/layout.h"
#include "platform/runtime/runtime_log.h"
#include "platform/runtime/scene.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"

namespace {
using nlohmann::json;
using pel::Resources;

// Gives a test its own temporary folder as the one resource root. The resource cache is emptied
// before and after, because several tests use the same path: a "pics/card" kept from an earlier
// test would otherwise answer for a picture with different import settings.
class RenderResourcesTest : public pel::test::GlTest {
 protected:
  // The render types are registered before a layout or a load can name them, and the old roots are
  // saved before they are replaced. The two subfolders exist from here on because the tests write
  // straight into them.
  void SetUp() override {
    GlTest::SetUp();
    pel::registerRenderTypes();
    oldRoots_ = pel::paths::resourceRoots();
    pel::paths::setResourceRoots({root_.path()});
    Resources::clear();
    pel::files::createFolder(root_.file("pics"));
    pel::files::createFolder(root_.file("shaders"));
  }
  // Undoes SetUp backwards: cached textures are let go while the GL fixture is still up, then the
  // roots are put back, and the base is torn down last.
  void TearDown() override {
    Resources::clear();
    pel::paths::setResourceRoots(oldRoots_);
    GlTest::TearDown();
  }
  // A 4 x 2 picture whose bottom-left pixel is red, the rest white.
  void writePicture(const std::string& path, const json* import = nullptr) {
    std::vector<std::uint8_t> rgba(4 * 2 * 4, 255);
    // Clears green and blue of the first pixel, which leaves (255, 0, 0, 255). That pixel reads
    // back as the bottom-left one, so the encoder takes its rows from the bottom up.
    rgba[1] = rgba[2] = 0;
    // A failed assertion here leaves this helper but not the calling test, which goes on and then
    // fails at its own load.
    ASSERT_TRUE(pel::files::writeBytes(root_.file(path + ".png"), pel::png::encodeRgba8(rgba, 4, 2)));
    // The settings go into a file beside the picture with the same stem, such as
    // pics/card.import.json. Without one the picture loads with the defaults.
    if (import) {
      ASSERT_TRUE(pel::files::writeText(root_.file(path + ".import.json"), import->dump()));
    }
  }

  // The bottom-left pixel of a sprite's texture (made now if deferred).
  static glm::vec4 pixelOf(const pel::Sprite& sprite) {
    // Asking for the texture is itself a first need, so this call ends a sprite's deferral. A null
    // or unreadable kind of texture gives -1 in the four channels, which no picture pixel can
    // equal, so the comparison fails instead of crashing.
    auto* texture = dynamic_cast<pel::ReadableTexture*>(sprite.texture().get());
    return texture ? texture->getPixel(0, 0) : glm::vec4(-1);
  }

  pel::test::TempFolder root_;
  std::vector<std::string> oldRoots_;
};

TEST_F(RenderResourcesTest, SpriteTakesItsImportSettingsAndSharesTheTexture) {
  const json import = {{"pixelsPerUnit", 2}, {"pivot", {0, 1}}, {"border", {1, 0, 1, 0}}, {"filter", "point"}};
  writePicture("pics/card", &import);
  auto sprite = Resources::load<pel::Sprite>("pics/card");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->pixelsPerUnit(), 2);
  EXPECT_EQ(sprite->pivot(), glm::vec2(0, 1));
  EXPECT_EQ(sprite->border(), glm::vec4(1, 0, 1, 0));
  EXPECT_EQ(sprite->rect(), (pel::Rect{0, 0, 4, 2}));
  // The centre is (0.5 - pivot) times the size: (0.5 - 0) * 2 = 1 across and (0.5 - 1) * 1 = -0.5
  // up.
  EXPECT_EQ(sprite->bounds().center, glm::vec3(1, -0.5f, 0));  // 2 x 1 units hanging from the top-left pivot
  auto texture = Resources::load<pel::ReadableTexture>("pics/card");
  // Pointers are compared: one path loaded as two types gives two resources over a single texture,
  // not two decoded copies.
  EXPECT_EQ(sprite->texture(), texture);
  EXPECT_EQ(texture->filterMode(), pel::FilterMode::Point);
  EXPECT_EQ(texture->getPixel(0, 0), glm::vec4(1, 0, 0, 1));  // the picture keeps its way up
  EXPECT_EQ(texture->getPixel(0, 1), glm::vec4(1));
}

TEST_F(RenderResourcesTest, WithoutAnImportFileSpritesAreCentredAtAHundredPixelsPerUnit) {
  writePicture("pics/plain");
  auto sprite = Resources::load<pel::Sprite>("pics/plain");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->pixelsPerUnit(), 100);
  EXPECT_EQ(sprite->pivot(), glm::vec2(0.5f));
  // 4 / 100 and 2 / 100 units; a sprite is flat, so its depth is 0.
  EXPECT_EQ(sprite->bounds().size, glm::vec3(0.04f, 0.02f, 0));
}

TEST_F(RenderResourcesTest, UnusableImportKeysAreErrorLinesAndDefaults) {
  // Two keys are usable and two are not: "pivot" has the wrong type and "shine" is no known key.
  // The good ones must still take effect beside the bad ones.
  const json import = {{"pivot", "middle"}, {"pixelsPerUnit", 50}, {"readable", false}, {"shine", 1}};
  writePicture("pics/odd", &import);
  pel::LogCapture log;
  auto sprite = Resources::load<pel::Sprite>("pics/odd");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->pixelsPerUnit(), 50);
  EXPECT_EQ(sprite->pivot(), glm::vec2(0.5f));
  // This first call to texture() makes the deferred texture, so both readings of the import file
  // are over before the error lines are counted: 2 readings of 2 bad keys give 4.
  EXPECT_FALSE(sprite->texture()->isReadable());
  // Not readable means the pixels can't be read back through the texture; it can still be drawn
  // with.
  EXPECT_TRUE(sprite->texture()->valid());
  // the texture's and the sprite's reading, two keys each
  EXPECT_EQ(log.errorCount(pel::render_log::kImportKeyRefused, "odd.import.json"), 4);
  EXPECT_TRUE(log.hasError(pel::render_log::kImportKeyRefused, "\"pivot\""));
  EXPECT_TRUE(log.hasError(pel::render_log::kImportKeyRefused, "\"shine\""));
}

TEST_F(RenderResourcesTest, BrokenPictureIsAnErrorAndNoResource) {
  // Here not even the header can be read, so the load itself fails and returns null, unlike a
  // picture damaged after its header, which fails at its first need.
  ASSERT_TRUE(pel::files::writeText(root_.file("pics/broken.png"), "not a picture"));
  pel::LogCapture log;
  EXPECT_EQ(Resources::load<pel::Sprite>("pics/broken"), nullptr);
  EXPECT_TRUE(log.hasError(pel::png_log::kDecodeFailed));
  EXPECT_TRUE(log.hasError(pel::runtime_log::kResourceNotLoaded, "\"pics/broken\""));
}

TEST_F(RenderResourcesTest, ASpriteDecodesItsPictureAtItsFirstNeedOrWhenPrefetched) {
  writePicture("pics/card");
  writePicture("pics/later");
  auto sprite = Resources::load<pel::Sprite>("pics/card");
  auto later = Resources::load<pel::Sprite>("pics/later");
  ASSERT_TRUE(sprite && later);
  // Its size and shape come from the picture's header, before any decoding.
  EXPECT_TRUE(sprite->isDeferred());
  EXPECT_EQ(sprite->textureSize(), glm::ivec2(4, 2));
  EXPECT_EQ(sprite->rect(), (pel::Rect{0, 0, 4, 2}));
  EXPECT_EQ(sprite->uvRect(), (pel::Rect{0, 0, 1, 1}));
  // Loading the two sprites has not queued a decode either; that takes a prefetch or a layout.
  EXPECT_EQ(Resources::prefetchedCount(), 0);
  // The first need makes the texture at once.
  ASSERT_NE(sprite->texture(), nullptr);
  EXPECT_FALSE(sprite->isDeferred());
  // The texture made on demand is the one a plain load of the path returns, so the late decode
  // adds no second copy.
  EXPECT_EQ(sprite->texture(), Resources::load<pel::ReadableTexture>("pics/card"));
  EXPECT_EQ(pixelOf(*sprite), glm::vec4(1, 0, 0, 1));
  // Those no one needed yet decode on the workers, kept past a screen's
  // opening (which drops what no load took); their first need takes that.
  pel::Sprite::prefetchDeferred();
  // One and not two: "card" already has its texture, so there is nothing left to prefetch for it.
  EXPECT_EQ(Resources::prefetchedCount(), 1);
  Resources::dropPrefetched();
  EXPECT_EQ(Resources::prefetchedCount(), 1);
  // A finished prefetch does not end the deferral. The decoded pixels wait until the next line
  // asks for the texture, and taking them brings the count back to 0.
  EXPECT_TRUE(later->isDeferred());
  EXPECT_EQ(pixelOf(*later), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(Resources::prefetchedCount(), 0);
}

TEST_F(RenderResourcesTest, ASpriteWhosePictureFailsLateDrawsAsAPlainColour) {
  // An intact header over damaged data: the sprite loads, its texture fails
  // at the first need with the decoder's lines, and a white stand-in draws.
  std::vector<std::uint8_t> file = pel::png::encodeRgba8(std::vector<std::uint8_t>(16 * 16 * 4, 90), 16, 16);
  // A PNG starts with an 8-byte signature and a 25-byte header chunk, 33 bytes in all. Cutting at
  // 40 keeps the size readable and ends inside the next chunk's 8 bytes of length and type, so no
  // pixel data is left.
  file.resize(40);
  ASSERT_TRUE(pel::files::writeBytes(root_.file("pics/cut.png"), file));
  pel::LogCapture log;
  auto sprite = Resources::load<pel::Sprite>("pics/cut");
  ASSERT_NE(sprite, nullptr);
  // No error yet, since nothing past the header has been needed. The lines checked further down
  // come from the call to texture().
  EXPECT_EQ(log.errorCount(), 0);
  EXPECT_EQ(sprite->textureSize(), glm::ivec2(16, 16));
  const std::shared_ptr<pel::Texture> texture = sprite->texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 1);
  EXPECT_EQ(pixelOf(*sprite), glm::vec4(1));
  EXPECT_TRUE(log.hasError(pel::runtime_log::kResourceNotLoaded, "\"pics/cut\""));
  EXPECT_FALSE(sprite->isDeferred());
}

TEST_F(RenderResourcesTest, ALayoutsHiddenObjectsAreLeftOutOfItsPrefetch) {
  writePicture("pics/shown");
  writePicture("pics/hidden");
  // The extra pair of braces around the component matters: a list made up of key and value pairs
  // becomes a JSON object, and "components" has to be an array holding one such object.
  auto card = [](const std::string& name, const std::string& picture) {
    return json{{"name", name}, {"components", {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", picture}}}}}}};
  };
  // "Inner" is not inactive itself; it is hidden through its parent, so the prefetch has to skip
  // whole subtrees and not just objects marked inactive.
  json hidden = {{"name", "Panel"}, {"active", false}, {"children", {card("Inner", "pics/hidden")}}};
  auto scene = pel::buildSceneFrom("cards", {{"objects", {card("Shown", "pics/shown"), hidden}}});
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(Resources::prefetchedCount(), 1);  // the shown picture only
  // Asking for the deferred sprites picks up the hidden one too, which takes the count from 1 to
  // 2.
  pel::Sprite::prefetchDeferred();
  EXPECT_EQ(Resources::prefetchedCount(), 2);
  for (const char* path : {"Shown", "Panel/Inner"}) {
    auto sprite = scene->find(path)->getComponent<pel::SpriteRenderer>()->sprite();
    ASSERT_NE(sprite, nullptr) << path;
    EXPECT_EQ(pixelOf(*sprite), glm::vec4(1, 0, 0, 1)) << path;
  }
  EXPECT_EQ(Resources::prefetchedCount(), 0);
}

TEST_F(RenderResourcesTest, MaterialFileNamesItsShaderAndProperties) {
  writePicture("pics/brush");
  ASSERT_TRUE(pel::files::writeText(root_.file("shaders/flat.glsl"), R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
#pragma vertex
out vec2 uv;
void main() { uv = pel_TexCoord; gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0); }
#pragma fragment
in vec2 uv;
void main() { pel_FragColor = texture(_MainTex, uv) * _Color; }
)"));
  const json material = {{"shader", "shaders/flat"},
                         {"textures", {{"_MainTex", "pics/brush"}}},
                         {"floats", {{"_BlendOpValue", 2}}},
                         {"vectors", {{"_Color", {1, 0.5, 0.25}}}}};
  ASSERT_TRUE(pel::files::writeText(root_.file("flat.material.json"), material.dump()));
  auto loaded = Resources::load<pel::Material>("flat");
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->shader()->valid());
  EXPECT_TRUE(loaded->hasProperty("_Color"));
  EXPECT_EQ(loaded->mainTexture(), Resources::load<pel::ReadableTexture>("pics/brush"));
  // The shader declares no such uniform, yet the material keeps the value and gives it back.
  EXPECT_EQ(loaded->getFloat("_BlendOpValue"), 2);
  // The file gives three numbers; the missing fourth is filled with 0, not with 1 as an opaque
  // colour would need.
  EXPECT_EQ(loaded->getVector("_Color"), glm::vec4(1, 0.5f, 0.25f, 0));
}

TEST_F(RenderResourcesTest, LayoutsSetCameraAndSpriteFieldsByName) {
  writePicture("pics/card");
  const json layout = {
      {"objects",
       {{{"name", "Main Camera"},
         {"mainCamera", true},
         {"components",
          {{{"type", "Camera"},
            {"fields", {{"orthographic", false}, {"fieldOfView", 40}, {"backgroundColor", {1, 0, 0, 1}}}}}}}},
        {{"name", "Card"},
         {"components",
          {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", "pics/card"}, {"sortingOrder", 3}}}}}}}}}};
  auto scene = pel::buildSceneFrom("layout", layout);
  ASSERT_NE(scene, nullptr);
  auto* camera = scene->mainCameraObject()->getComponent<pel::Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_FALSE(camera->orthographic);
  EXPECT_EQ(camera->fieldOfView, 40);
  EXPECT_EQ(camera->backgroundColor, glm::vec4(1, 0, 0, 1));
  auto* card = scene->find("Card")->getComponent<pel::SpriteRenderer>();
  ASSERT_NE(card, nullptr);
  // The field holds a path in the layout and ends up as the very sprite that a load of that path
  // returns.
  EXPECT_EQ(card->sprite(), Resources::load<pel::Sprite>("pics/card"));
  EXPECT_EQ(card->sortingOrder, 3);
}

TEST_F(RenderResourcesTest, LayoutPicturesDecodedSideBySideEachReachTheirOwnObject) {
  // Eight pictures of their own colour, one not readable, one broken, one
  // missing: the layout's pictures are decoded together on the workers before
  // the objects are built, and each object still gets its own picture, its
  // import settings and the error lines a plain load writes.
  json objects = json::array();
  auto card = [&objects](const std::string& name, const std::string& picture) {
    objects.push_back({{"name", name},
                       {"components", {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", picture}}}}}}});
  };
  for (int i = 0; i < 8; ++i) {
    std::vector<std::uint8_t> rgba(3 * 5 * 4, 255);
    // Steps over whole pixels and changes red alone, from 0 for the first picture to 30 * 7 = 210
    // for the last, which still fits a byte. A picture that reached the wrong object would show by
    // its red.
    for (std::size_t p = 0; p < rgba.size(); p += 4) rgba[p] = static_cast<std::uint8_t>(30 * i);
    ASSERT_TRUE(pel::files::writeBytes(root_.file("pics/p" + std::to_string(i) + ".png"),
                                       pel::png::encodeRgba8(rgba, 3, 5)));
    card("Card" + std::to_string(i), "pics/p" + std::to_string(i));
  }
  const json import = {{"readable", false}, {"filter", "point"}};
  writePicture("pics/sealed", &import);
  card("Sealed", "pics/sealed");
  ASSERT_TRUE(pel::files::writeText(root_.file("pics/broken.png"), "not a picture"));
  card("Broken", "pics/broken");
  card("Missing", "pics/missing");

  pel::LogCapture log;
  auto scene = pel::buildSceneFrom("cards", {{"objects", objects}});
  ASSERT_NE(scene, nullptr);
  for (int i = 0; i < 8; ++i) {
    auto* renderer = scene->find("Card" + std::to_string(i))->getComponent<pel::SpriteRenderer>();
    ASSERT_NE(renderer->sprite(), nullptr) << i;
    auto texture = Resources::load<pel::ReadableTexture>("pics/p" + std::to_string(i));
    EXPECT_EQ(renderer->sprite()->texture(), texture);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 5);
    // (2, 4) is the top-right and so the last pixel of a 3 x 5 picture, which a cut or shifted
    // copy would get wrong. For picture 3 the red is 90 / 255.
    EXPECT_EQ(texture->getPixel(2, 4), glm::vec4(30 * i / 255.0f, 1, 1, 1)) << i;
    EXPECT_TRUE(texture->valid());
  }
  auto sealed = scene->find("Sealed")->getComponent<pel::SpriteRenderer>()->sprite();
  ASSERT_NE(sealed, nullptr);
  EXPECT_FALSE(sealed->texture()->isReadable());
  EXPECT_TRUE(sealed->texture()->valid());
  EXPECT_EQ(sealed->texture()->filterMode(), pel::FilterMode::Point);
  EXPECT_EQ(scene->find("Broken")->getComponent<pel::SpriteRenderer>()->sprite(), nullptr);
  // The damaged file writes the decoder's line once, although both the texture and the sprite then
  // report that they were not loaded.
  EXPECT_EQ(log.errorCount(pel::png_log::kDecodeFailed), 1);
  EXPECT_EQ(log.errorCount(pel::runtime_log::kResourceNotLoaded, "\"pics/broken\""), 2);  // the texture and the sprite
  // A path without a file is "not found", a different code from a file that exists but can't be
  // decoded.
  EXPECT_EQ(log.errorCount(pel::runtime_log::kResourceNotFound, "\"pics/missing\""), 1);
  // Has to come after the texture() calls above, as those are what take the prepared pictures.
  EXPECT_EQ(Resources::prefetchedCount(), 0);  // every prepared picture was taken
}

}  // namespace
