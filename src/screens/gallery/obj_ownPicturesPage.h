// obj_ownPicturesPage: the gallery's "My pictures" pages, after the shipped
// ones: an add tile, then a tile for each of the player's own pictures
// (pictures/own_pictures.h), oldest first.
//
// Its page object m_page (a page of the grid, hidden in the layout and not
// among m_pager's pages) holds the add tile m_addTile, the hidden tile
// m_template and m_slots, the 9 places of a page's tiles. When the screen opens it lays the add tile in the first
// place and a copy of the template, showing the picture's tile file, in each
// place after ("OwnTile<id>"; a picture with a saved state shows its saved
// tile picture, state/tile_pictures.h); a page that is full gets a copy of the page
// object after it (named after it with its number, 2 on, and without the add
// tile), and every page is added to m_pager. A tile opens
// its picture through m_go_Main's onItemSelect, as a shipped tile does; its
// delete button asks first (m_deletePanel, whose OK and cancel call
// onDeleteOK and onDeleteCancel); a deleted picture's files go, and the
// pages are laid again. While its pages are shown, m_title reads "My
// pictures", a little smaller (its text and size from the layout otherwise).
//
// The add tile (onAdd) shows m_addPanel: with the platform's picture chooser
// its buttons take a photo (onTakePhoto) or choose a picture
// (onChoosePicture); without one (the desktop), m_addText says how to bring
// a picture in instead. At the limit of own pictures, m_msgPanel says so and
// nothing opens. Whenever an import waits (pictures/pending_import.h) the
// frame tick opens the card maker "S_ownPicture".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {
class Object;
class Text;
}  // namespace pel
class go_Main;
class obj_msgPanel;
class obj_tilePager;

class obj_ownPicturesPage : public pel::Component {
 public:
  static inline const std::string kTitle = "My pictures";
  static inline const std::string kDropHint =
      "Drop a photo or a drawing (PNG or JPEG) on the window to make it a card.";
  static inline const std::string kChooseHint = "Make a card of your own from a photo or a drawing.";

  go_Main* m_go_Main = nullptr;
  obj_tilePager* m_pager = nullptr;
  pel::Object* m_page = nullptr;
  pel::Object* m_addTile = nullptr;
  pel::Object* m_template = nullptr;
  std::vector<pel::Object*> m_slots;
  pel::Text* m_title = nullptr;
  obj_msgPanel* m_msgPanel = nullptr;
  pel::Object* m_addPanel = nullptr;
  pel::Text* m_addText = nullptr;
  pel::Object* m_cameraButton = nullptr;
  pel::Object* m_chooseButton = nullptr;
  pel::Object* m_deletePanel = nullptr;

  static void describe(pel::TypeBuilder<obj_ownPicturesPage>& t);

  void onScreenOpen() override;
  void onFrame() override;

  void onAdd();
  void onTakePhoto();
  void onChoosePicture();
  void onAddClose();
  // A tile's buttons.
  void open(std::int32_t itemID);
  void askDelete(std::int32_t itemID);
  void onDeleteOK();
  void onDeleteCancel();

  // The pages laid now (the page object first), for tests.
  const std::vector<pel::Object*>& pages() const { return pages_; }

 private:
  // Lays the tiles of every own picture; the pager keeps the page it showed
  // when it can.
  void layTiles();
  void showAddPanel(bool shown);

  std::vector<pel::Object*> pages_;
  std::vector<pel::Object*> tiles_;
  std::vector<pel::Object*> shippedPages_;
  std::string layoutTitle_;
  int layoutTitleSize_ = 0;
  std::int32_t deleting_ = 0;
};
