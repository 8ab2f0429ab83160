/*
 * Lays the player's own pictures out as tiles on extra gallery pages and handles adding, opening
 * and deleting them. layTiles rebuilds everything from the stored list, both on opening and after
 * a delete, and hands the pager the layout's pages followed by its own. A picked picture does not
 * come back to the method that asked for it: onFrame notices the waiting import and opens the card
 * maker. Deleting takes two steps, with the id held in deleting_ while the question is shown.
 */
#include "screens/gallery/obj_ownPicturesPage.h"

#include <algorithm>

#include "panels/obj_msgPanel.h"
#include "pictures/own_pictures.h"
#include "pictures/pending_import.h"
#include "platform/log/log.h"
#include "platform/render/png.h"
#include "platform/render/sprite.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/share/picture_picker.h"
#include "platform/storage/files.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/gallery/go_Main.h"
#include "screens/gallery/obj_ownPictureTile.h"
#include "screens/gallery/obj_tilePager.h"
#include "state/tile_pictures.h"

void obj_ownPicturesPage::describe(pel::TypeBuilder<obj_ownPicturesPage>& t) {
  t.field("m_go_Main", &obj_ownPicturesPage::m_go_Main)
      .field("m_pager", &obj_ownPicturesPage::m_pager)
      .field("m_page", &obj_ownPicturesPage::m_page)
      .field("m_addTile", &obj_ownPicturesPage::m_addTile)
      .field("m_template", &obj_ownPicturesPage::m_template)
      .field("m_slots", &obj_ownPicturesPage::m_slots)
      .field("m_title", &obj_ownPicturesPage::m_title)
      .field("m_msgPanel", &obj_ownPicturesPage::m_msgPanel)
      .field("m_addPanel", &obj_ownPicturesPage::m_addPanel)
      .field("m_addText", &obj_ownPicturesPage::m_addText)
      .field("m_cameraButton", &obj_ownPicturesPage::m_cameraButton)
      .field("m_chooseButton", &obj_ownPicturesPage::m_chooseButton)
      .field("m_deletePanel", &obj_ownPicturesPage::m_deletePanel)
      .op("onAdd", &obj_ownPicturesPage::onAdd)
      .op("onTakePhoto", &obj_ownPicturesPage::onTakePhoto)
      .op("onChoosePicture", &obj_ownPicturesPage::onChoosePicture)
      .op("onAddClose", &obj_ownPicturesPage::onAddClose)
      .op("onDeleteOK", &obj_ownPicturesPage::onDeleteOK)
      .op("onDeleteCancel", &obj_ownPicturesPage::onDeleteCancel);
}

void obj_ownPicturesPage::onScreenOpen() {
  // Leaving here keeps pages_ empty, which also makes onFrame leave the title alone.
  if (!m_pager || !m_page || !m_template || !m_addTile || m_slots.empty()) {
    pel::log::error("obj_ownPicturesPage: the pager, the page, its template, add tile or slots are not set");
    return;
  }
  if (m_title) {
    layoutTitle_ = m_title->text;
    layoutTitleSize_ = m_title->fontSize;
  }
  // Taken before layTiles adds to the pager's list; each rebuild starts from this copy, so own
  // pages do not pile up.
  shippedPages_ = m_pager->m_pages;
  m_template->setActive(false);
  layTiles();
}

void obj_ownPicturesPage::onFrame() {
  if (m_title && !pages_.empty()) {
    // Checked each frame, so the title follows the pager whichever way the page was changed.
    const bool mine = std::any_of(pages_.begin(), pages_.end(), [](pel::Object* p) { return p->activeSelf(); });
    m_title->text = mine ? kTitle : layoutTitle_;
    // The longer title, smaller, keeps clear of the header's buttons.
    m_title->fontSize = mine ? layoutTitleSize_ * 4 / 5 : layoutTitleSize_;
  }
  // While another scene load is pending the import just keeps waiting, so this neither replaces
  // that load nor asks for the card maker again on each frame.
  if (pel::own::importWaiting() && !pel::Engine::current().sceneLoadPending()) pel::Engine::current().loadScene("S_ownPicture");
}

void obj_ownPicturesPage::layTiles() {
  // Tiles go before the pages that hold them, while the pointers in tiles_ are still good.
  for (pel::Object* tile : tiles_) {
    tile->setActive(false);
    pel::Engine::current().destroy(tile);
  }
  tiles_.clear();
  // Starts at 1 because the first entry is m_page, which belongs to the layout and is used again.
  for (std::size_t i = 1; i < pages_.size(); ++i) {
    pages_[i]->setActive(false);
    pel::Engine::current().destroy(pages_[i]);
  }
  pages_ = {m_page};

  const std::vector<pel::own::OwnPicture> pictures = pel::own::list();
  const std::size_t perPage = m_slots.size();
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const std::size_t place = i + 1;  // the add tile has the first place
    // With six slots, the fifth picture has place 5, the last slot of the first page, and the
    // sixth has place 6, slot 0 of the second page. Only the first page gives its first slot to
    // the add tile.
    const std::size_t pageIndex = place / perPage;
    while (pages_.size() <= pageIndex) {
      // By now m_page may already hold new tiles, and the clone brings copies of them along;
      // hiding all its children leaves an empty page for the tiles added next. Names count from 2,
      // since m_page is the first.
      pel::Object* page = m_page->clone();
      page->setName(m_page->name() + std::to_string(pages_.size() + 1));
      for (const auto& child : page->children()) child->setActive(false);  // its own add tile, template, slots
      pages_.push_back(page);
    }
    pel::Object* tile = m_template->clone(pages_[pageIndex]);
    if (!tile) continue;
    tile->setName("OwnTile" + std::to_string(pictures[i].id));
    auto* rect = tile->getComponent<pel::RectTransform>();
    // An empty slot entry leaves the tile at the template's position.
    auto* slot = m_slots[place % perPage] ? m_slots[place % perPage]->getComponent<pel::RectTransform>() : nullptr;
    if (rect && slot) rect->anchoredPosition = slot->anchoredPosition;
    if (auto* panel = tile->getComponent<obj_ownPictureTile>()) {
      panel->m_itemID = pictures[i].id;
      panel->m_page = this;
      if (panel->m_savedMark) panel->m_savedMark->setActive(pictures[i].saved);
    }
    // A saved picture shows its saved state (tile_pictures.h), else its card.
    const std::string saved = pel::tilePicturePath(pictures[i].id);
    // A picture marked as saved whose state file is missing falls back to its card as well.
    const std::string path = pictures[i].saved && pel::files::fileExists(saved) ? saved : pel::own::tilePath(pictures[i].id);
    std::vector<std::uint8_t> file;
    auto* image = tile->getComponent<pel::Image>();
    // If the file cannot be read or decoded, the tile keeps the template's sprite.
    if (image && pel::files::readBytes(path, file))
      if (auto texture = pel::png::decodeTexture(file)) image->sprite = pel::Sprite::create(texture);
    // Clones come from the hidden template, so each tile is switched on once it is filled in.
    tile->setActive(true);
    tiles_.push_back(tile);
  }
  m_addTile->setActive(true);

  // Read before the list is replaced, so that the player is returned to the same page number after
  // a delete.
  const int current = m_pager->currentPage();
  m_pager->m_pages = shippedPages_;
  m_pager->m_pages.insert(m_pager->m_pages.end(), pages_.begin(), pages_.end());
  m_pager->showPage(current);
}

void obj_ownPicturesPage::onAdd() {
  // Checked before the panel opens, so the player is not sent to pick a picture that there is no
  // room for.
  if (static_cast<int>(pel::own::list().size()) >= pel::own::kMaxPictures) {
    if (m_msgPanel) m_msgPanel->openPanl(pel::own::kFullText);
    return;
  }
  showAddPanel(true);
}

void obj_ownPicturesPage::showAddPanel(bool shown) {
  // Asked again at each call; without a picker both buttons are hidden and the panel shows only
  // the other hint.
  const bool chooser = pel::picker::available();
  if (m_addText) m_addText->text = chooser ? kChooseHint : kDropHint;
  if (m_cameraButton) m_cameraButton->setActive(chooser);
  if (m_chooseButton) m_chooseButton->setActive(chooser);
  if (m_addPanel) m_addPanel->setActive(shown);
  else pel::log::error("obj_ownPicturesPage: m_addPanel is not set");
}

void obj_ownPicturesPage::onTakePhoto() {
  showAddPanel(false);
  // True asks for the camera, false in onChoosePicture for an existing picture; either result
  // arrives through the import check in onFrame.
  pel::picker::pickPicture(true);
}

void obj_ownPicturesPage::onChoosePicture() {
  showAddPanel(false);
  pel::picker::pickPicture(false);
}

void obj_ownPicturesPage::onAddClose() { showAddPanel(false); }

void obj_ownPicturesPage::open(std::int32_t itemID) {
  // Goes through the gallery's own choice, so own pictures count towards the review prompt and may
  // bring it up instead of opening.
  if (m_go_Main) m_go_Main->onItemSelect(itemID);
  else pel::log::error("obj_ownPicturesPage: no gallery (m_go_Main) is set");
}

void obj_ownPicturesPage::askDelete(std::int32_t itemID) {
  deleting_ = itemID;
  if (m_deletePanel) m_deletePanel->setActive(true);
  else pel::log::error("obj_ownPicturesPage: m_deletePanel is not set");
}

void obj_ownPicturesPage::onDeleteOK() {
  if (m_deletePanel) m_deletePanel->setActive(false);
  // Zero means that no delete is pending, so a second tap on the button does nothing.
  if (deleting_ == 0) return;
  // The saved-state picture is deleted only once the record is gone, so a failed removal leaves
  // the tile's picture in place.
  if (pel::own::remove(deleting_)) {
    const std::string saved = pel::tilePicturePath(deleting_);
    if (pel::files::fileExists(saved)) pel::files::deleteFile(saved);
  } else if (m_msgPanel) {
    m_msgPanel->openPanl("The picture could not be deleted.");
  }
  deleting_ = 0;
  // Runs after a failure too, so the tiles again match what the store lists.
  layTiles();
}

void obj_ownPicturesPage::onDeleteCancel() {
  deleting_ = 0;
  if (m_deletePanel) m_deletePanel->setActive(false);
}
