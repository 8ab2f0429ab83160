/*
 * Passes a tap on one of the player's pictures, or on its delete button, to the page that made the
 * tile, together with the picture's id. m_itemID and m_page are filled in by
 * obj_ownPicturesPage::layTiles; without a page a tap is only logged.
 */
#include "screens/gallery/obj_ownPictureTile.h"

#include "platform/log/log.h"
#include "screens/gallery/obj_ownPicturesPage.h"

void obj_ownPictureTile::describe(pel::TypeBuilder<obj_ownPictureTile>& t) {
  t.field("m_itemID", &obj_ownPictureTile::m_itemID)
      .field("m_page", &obj_ownPictureTile::m_page)
      .field("m_savedMark", &obj_ownPictureTile::m_savedMark)
      .op("onBtnPush", &obj_ownPictureTile::onBtnPush)
      .op("onDelete", &obj_ownPictureTile::onDelete);
}

void obj_ownPictureTile::onBtnPush() {
  if (m_page) m_page->open(m_itemID);
  else pel::log::error("obj_ownPictureTile: no page (m_page) is set");
}

void obj_ownPictureTile::onDelete() {
  if (m_page) m_page->askDelete(m_itemID);
  else pel::log::error("obj_ownPictureTile: no page (m_page) is set");
}
