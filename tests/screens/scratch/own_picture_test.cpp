// One of the player's own pictures on the scratch screen: its cover, its
// saved state and its pattern come from its own files, and the item save
// data is neither written nor changed.
#include <gtest/gtest.h>

#include <filesystem>

#include "pictures/own_pictures.h"
#include "platform/render/png.h"
#include "platform/render/png_codec.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/random.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "scratch_fixture.h"

namespace scratch_test {
namespace {

class OwnPictureTest : public ScratchScreenTest {
 protected:
  void SetUp() override {
    ScratchScreenTest::SetUp();
    // A cover of the cards' size, a flat colour no shipped picture has.
    std::vector<std::uint8_t> cover(720 * 1080 * 4);
    for (std::size_t i = 0; i < cover.size(); i += 4) cover[i] = 200, cover[i + 1] = 30, cover[i + 2] = 90, cover[i + 3] = 255;
    const auto png = pel::png::encodeRgba8(cover, 720, 1080);
    ASSERT_EQ(pel::own::add(png, png, id_), pel::own::AddResult::Added);
    util_SaveData::g_selectItemID = id_;
  }
  std::int32_t id_ = 0;
};

TEST_F(OwnPictureTest, ScratchesSavesAndLoadsInItsOwnFiles) {
  open();
  std::shared_ptr<pel::Texture> surface = card()->ScratchSurface->mainTexture();
  ASSERT_NE(surface, nullptr);
  ASSERT_TRUE(surface->isReadable());
  const std::vector<std::uint8_t> cover = std::static_pointer_cast<pel::ReadableTexture>(surface)->rgba8();
  ASSERT_EQ(cover.size(), 720u * 1080u * 4u);
  EXPECT_EQ(cover[0], 200);
  EXPECT_EQ(cover[1], 30);
  EXPECT_EQ(ui()->m_saveFilePath, pel::own::statePath(id_));
  EXPECT_FALSE(shown(kRows + "LoadButton"));

  strokeAcross(0.5f);
  const std::vector<int> scratched = mask();
  tap(kRows + "SaveButton");
  tap("Canvas/SavePanel/Window/OKButton");
  EXPECT_TRUE(pel::files::fileExists(pel::own::statePath(id_)));
  EXPECT_TRUE(pel::own::find(id_).saved);
  EXPECT_TRUE(shown(kRows + "LoadButton"));
  // The item save data was not written, and the shipped pictures' states are apart.
  EXPECT_FALSE(pel::files::fileExists(util_SaveData::dataFilePath()));
  EXPECT_FALSE(pel::files::folderExists(pel::paths::dataFolder() + "/STex"));

  tap(kRows + "BackButton");
  frame();
  ASSERT_EQ(sceneName(), "S_Main");
  EXPECT_FALSE(pel::files::fileExists(util_SaveData::dataFilePath()));
  open();
  EXPECT_TRUE(shown(kRows + "LoadButton"));
  EXPECT_NE(mask(), scratched);
  pel::random::script({899});
  tap(kRows + "LoadButton");
  tap("Canvas/LoadPanel/Window/OKButton");
  EXPECT_EQ(mask(), scratched);
}

TEST_F(OwnPictureTest, KeepsItsPatternInItsOwnRecord) {
  open();
  tap(kRows + "PatternButton");
  pel::random::script({899});
  tap("Canvas/PatternPanel/Window/Grid/Tile200004");
  EXPECT_EQ(pel::own::find(id_).pattern, 200004);
  EXPECT_FALSE(pel::files::fileExists(util_SaveData::dataFilePath()));
  for (int k = 0; k < util_SaveData::ImageItemCnt; ++k) EXPECT_EQ(util_SaveData::g_itemInfoStrArr[k].ptnID, 200000);
  open();
  EXPECT_EQ(object("Background")->getComponent<pel::SpriteRenderer>()->sprite()->texture(), spriteTexture("ptnImg/200004"));
}

}  // namespace
}  // namespace scratch_test
