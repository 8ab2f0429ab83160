// The player's own pictures in the real gallery and card maker layouts,
// driven through the real input facade and UI hit test on the headless GL
// context: the "My pictures" pages, their tiles, adding, deleting, and the
// card maker from a waiting import to a card on the scratch screen.
#include <gtest/gtest.h>

#include "ads/register_types.h"
#include "gallery_fixture.h"
#include "pictures/own_pictures.h"
#include "pictures/pending_import.h"
#include "platform/render/png_codec.h"
#include "platform/render/register_types.h"
#include "platform/ui/image.h"
#include "platform/ui/register_types.h"
#include "platform/ui/text.h"
#include "screens/gallery/obj_ownPictureEditor.h"
#include "screens/gallery/obj_ownPicturesPage.h"
#include "screens/gallery/obj_tilePager.h"
#include "state/tile_pictures.h"
#include "support/file_size_limit.h"
#include "support/ui_input.h"
#include "view/register_types.h"

namespace gallery_test {
namespace {

const std::string kMine = "Canvas/Grid/PageMine";

// A picture of w x h pixels, a bright disc on grey, bottom row first.
pel::own::Import discImport(int w, int h) {
  pel::own::Import picture{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4), {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool in = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < (w / 4) * (w / 4);
      std::uint8_t* p = &picture.rgba[(std::size_t(y) * w + x) * 4];
      p[0] = p[1] = p[2] = in ? 250 : 60;
      p[3] = 255;
    }
  return picture;
}

class OwnPicturesTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    pel::registerRenderTypes();
    pel::registerUiTypes();
    pel::registerViewTypes();
    pel::registerAdsTypes();
    useRealContent();
    pel::own::takeImport();
  }
  void TearDown() override {
    pel::own::takeImport();
    LayoutTest::TearDown();
  }
  void open(const std::string& name) {
    ASSERT_TRUE(engine_.openSceneNow(name));
    frame();
  }
  void frame(int count = 1) {
    for (int i = 0; i < count; ++i) engine_.runFrame(1.0 / 60);
  }
  void tap(const std::string& path) { pel::test::tapObject(engine_, path); }
  pel::Object* find(const std::string& path) { return engine_.scene() ? engine_.scene()->find(path) : nullptr; }
  bool shown(const std::string& path) {
    pel::Object* o = find(path);
    return o && o->activeInHierarchy();
  }
  // Adds an own picture with a small stand-in cover and tile.
  std::int32_t addPicture() {
    const std::vector<std::uint8_t> grey(24 * 36 * 4, 128);
    const std::vector<std::uint8_t> png = pel::png::encodeRgba8(grey, 24, 36);
    std::int32_t id = 0;
    EXPECT_EQ(pel::own::add(png, png, id), pel::own::AddResult::Added);
    return id;
  }
  obj_tilePager* pager() { return engine_.scene()->findFirst<obj_tilePager>(); }
  void toLastPage() {
    while (shown("Canvas/PagerBar/NextButton")) tap("Canvas/PagerBar/NextButton");
  }
  std::string title() { return find("Canvas/Header/Title")->getComponent<pel::Text>()->text; }
};

TEST_F(OwnPicturesTest, MyPicturesComeAfterTheShippedPagesWithAnAddTile) {
  open("S_Main");
  ASSERT_EQ(pager()->m_pages.size(), 3u);
  EXPECT_EQ(title(), "Gallery");
  EXPECT_FALSE(shown(kMine));
  toLastPage();
  EXPECT_TRUE(shown(kMine + "/AddTile"));
  EXPECT_FALSE(shown(kMine + "/OwnTile"));
  EXPECT_EQ(find("Canvas/PagerBar/PageLabel")->getComponent<pel::Text>()->text, "3 / 3");
  frame();
  EXPECT_EQ(title(), obj_ownPicturesPage::kTitle);
  tap("Canvas/PagerBar/PrevButton");
  frame();
  EXPECT_EQ(title(), "Gallery");
}

TEST_F(OwnPicturesTest, EachOwnPictureHasATileThatOpensItOnTheScratchScreen) {
  const std::int32_t first = addPicture(), second = addPicture();
  pel::own::setSaved(second);
  open("S_Main");
  toLastPage();
  ASSERT_TRUE(shown(kMine + "/OwnTile" + std::to_string(first)));
  ASSERT_TRUE(shown(kMine + "/OwnTile" + std::to_string(second)));
  EXPECT_FALSE(shown(kMine + "/OwnTile" + std::to_string(first) + "/SavedMark"));
  EXPECT_TRUE(shown(kMine + "/OwnTile" + std::to_string(second) + "/SavedMark"));
  // The tile shows the picture's own tile file.
  auto* image = find(kMine + "/OwnTile" + std::to_string(first))->getComponent<pel::Image>();
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->texture()->width(), 24);

  tap(kMine + "/OwnTile" + std::to_string(second));
  frame();
  EXPECT_EQ(util_SaveData::g_selectItemID, second);
  EXPECT_EQ(sceneName(), "S_fingerEdit");
}

TEST_F(OwnPicturesTest, MorePicturesThanAPageHoldsGoOnFurtherPages) {
  std::vector<std::int32_t> ids;
  for (int k = 0; k < 12; ++k) ids.push_back(addPicture());
  open("S_Main");
  // The add tile and eight pictures, then the last four on a page of their own.
  ASSERT_EQ(pager()->m_pages.size(), 4u);
  toLastPage();
  EXPECT_FALSE(shown("Canvas/Grid/PageMine2/AddTile"));
  for (std::size_t k = 8; k < ids.size(); ++k) EXPECT_TRUE(shown("Canvas/Grid/PageMine2/OwnTile" + std::to_string(ids[k])));
  EXPECT_EQ(find("Canvas/PagerBar/PageLabel")->getComponent<pel::Text>()->text, "4 / 4");
  frame();
  EXPECT_EQ(title(), obj_ownPicturesPage::kTitle);
}

TEST_F(OwnPicturesTest, DeleteAsksFirstThenTakesThePictureAndItsFiles) {
  const std::int32_t kept = addPicture(), gone = addPicture();
  const std::string tile = kMine + "/OwnTile" + std::to_string(gone);
  // Its saved state's tile picture, which the gallery shows for a saved picture.
  pel::own::setSaved(gone);
  ASSERT_TRUE(pel::files::createFolder(pel::tilePictureFolder()));
  ASSERT_TRUE(pel::files::writeBytes(pel::tilePicturePath(gone), pel::png::encodeRgba8(std::vector<std::uint8_t>(12 * 18 * 4, 90), 12, 18)));
  open("S_Main");
  toLastPage();
  EXPECT_EQ(find(tile)->getComponent<pel::Image>()->sprite->texture()->width(), 12);
  tap(tile + "/DeleteButton");
  ASSERT_TRUE(shown("Canvas/DeletePanel"));
  tap("Canvas/DeletePanel/Window/CancelButton");
  EXPECT_FALSE(shown("Canvas/DeletePanel"));
  EXPECT_EQ(pel::own::list().size(), 2u);

  tap(tile + "/DeleteButton");
  tap("Canvas/DeletePanel/Window/OKButton");
  frame();
  EXPECT_FALSE(shown("Canvas/DeletePanel"));
  EXPECT_EQ(pel::own::list(), (std::vector<pel::own::OwnPicture>{{kept}}));
  EXPECT_FALSE(pel::files::fileExists(pel::own::coverPath(gone)));
  EXPECT_FALSE(pel::files::fileExists(pel::tilePicturePath(gone)));
  EXPECT_EQ(find(tile), nullptr);
  EXPECT_TRUE(shown(kMine + "/OwnTile" + std::to_string(kept)));
  EXPECT_EQ(sceneName(), "S_Main");
}

TEST_F(OwnPicturesTest, TheAddTileSaysHowToBringAPictureInAndWhenThereIsNoRoom) {
  open("S_Main");
  toLastPage();
  tap(kMine + "/AddTile");
  ASSERT_TRUE(shown("Canvas/AddPanel"));
  // The desktop has no chooser: the panel says to drop a picture on the window.
  EXPECT_EQ(find("Canvas/AddPanel/Window/Body")->getComponent<pel::Text>()->text, obj_ownPicturesPage::kDropHint);
  EXPECT_FALSE(shown("Canvas/AddPanel/Window/CameraButton"));
  tap("Canvas/AddPanel/Window/CloseButton");
  EXPECT_FALSE(shown("Canvas/AddPanel"));

  for (int k = 0; k < pel::own::kMaxPictures; ++k) addPicture();
  open("S_Main");
  pager()->showPage(2);  // the first of the own pictures' pages
  tap(kMine + "/AddTile");
  EXPECT_FALSE(shown("Canvas/AddPanel"));
  ASSERT_TRUE(shown("Canvas/MessagePanel"));
  EXPECT_EQ(find("Canvas/MessagePanel/Window/Message")->getComponent<pel::Text>()->text, pel::own::kFullText);
}

TEST_F(OwnPicturesTest, AWaitingImportOpensTheCardMakerWhichMakesTheCard) {
  open("S_Main");
  pel::own::offerImport(discImport(400, 300));
  frame(2);
  ASSERT_EQ(sceneName(), "S_ownPicture");
  auto* editor = engine_.scene()->findFirst<obj_ownPictureEditor>();
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor->filter(), nullptr);
  EXPECT_FALSE(shown("Canvas/MessagePanel"));
  auto* preview = find("Canvas/Preview")->getComponent<pel::Image>();
  ASSERT_TRUE(preview->sprite);
  EXPECT_EQ(preview->sprite->texture()->width(), 720);

  tap("Canvas/ZoomInButton");
  EXPECT_FLOAT_EQ(editor->frame().zoom, obj_ownPictureEditor::kZoomStep);
  // A drag to the right over the preview shows more of the picture's left.
  const glm::vec2 centre = pel::test::uiCenter(engine_, "Canvas/Preview");
  const float before = editor->frame().centre.x;
  pel::test::touchFrame(engine_, pel::TouchPhase::Began, centre);
  pel::test::touchFrame(engine_, pel::TouchPhase::Moved, centre + glm::vec2(30, 0));
  pel::test::touchFrame(engine_, pel::TouchPhase::Ended, centre + glm::vec2(30, 0));
  EXPECT_LT(editor->frame().centre.x, before);

  tap("Canvas/AcceptButton");
  frame();
  const std::vector<pel::own::OwnPicture> pictures = pel::own::list();
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(util_SaveData::g_selectItemID, pictures[0].id);
  EXPECT_EQ(sceneName(), "S_fingerEdit");
  std::vector<std::uint8_t> cover;
  ASSERT_TRUE(pel::files::readBytes(pel::own::coverPath(pictures[0].id), cover));
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(pel::png::decodeRgba8(cover, rgba, w, h));
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 1080);
  // With its line weights for the progress over the drawing.
  std::vector<std::uint8_t> lines;
  ASSERT_TRUE(pel::files::readBytes(pel::own::linesPath(pictures[0].id), lines));
  ASSERT_TRUE(pel::png::decodeRgba8(lines, rgba, w, h));
  EXPECT_EQ(w * 3, h * 2);
}

TEST_F(OwnPicturesTest, TheCardMakerSaysWhyAndAddsNothing) {
  const std::string message = "Canvas/MessagePanel/Window/Message";
  // A file the app refused: its message, and OK leads back to the gallery.
  pel::own::offerImport({0, 0, {}, "This picture is damaged or incomplete and cannot be read."});
  open("S_ownPicture");
  ASSERT_TRUE(shown("Canvas/MessagePanel"));
  EXPECT_EQ(find(message)->getComponent<pel::Text>()->text, "This picture is damaged or incomplete and cannot be read.");
  tap("Canvas/MessagePanel/Window/OKButton");
  frame();
  EXPECT_EQ(sceneName(), "S_Main");

  // The storage fills up as the card is made: its message, nothing added.
  pel::own::offerImport(discImport(200, 300));
  open("S_ownPicture");
  {
    pel::test::FileSizeLimit full(2000);
    tap("Canvas/AcceptButton");
  }
  ASSERT_TRUE(shown("Canvas/MessagePanel"));
  EXPECT_EQ(find(message)->getComponent<pel::Text>()->text, pel::own::kStorageText);
  EXPECT_TRUE(pel::own::list().empty());
  EXPECT_EQ(sceneName(), "S_ownPicture");

  // Nothing waiting: straight back to the gallery.
  open("S_ownPicture");
  frame();
  EXPECT_EQ(sceneName(), "S_Main");
}

}  // namespace
}  // namespace gallery_test
