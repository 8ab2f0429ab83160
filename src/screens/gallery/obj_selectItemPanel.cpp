/*
 * Settles what one gallery tile shows when the screen opens, and passes its presses to the gallery
 * controller. onScreenOpen works out one saved flag first, on which both marks and the picture
 * swap in showSavedState depend. Presses take a separate path that uses only m_itemID and
 * m_go_Main.
 */
#include "screens/gallery/obj_selectItemPanel.h"

#include <cstdint>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/png_codec.h"
#include "platform/render/readable_texture.h"
#include "platform/render/sprite.h"
#include "platform/runtime/object.h"
#include "platform/storage/files.h"
#include "platform/ui/image.h"
#include "screens/gallery/gallery_log.h"
#include "screens/gallery/go_Main.h"
#include "state/finished_pictures.h"
#include "state/tile_pictures.h"
#include "state/saved_state.h"
#include "state/util.h"
#include "state/util_SaveData.h"

void obj_selectItemPanel::describe(pel::TypeBuilder<obj_selectItemPanel>& t) {
  t.field("m_itemID", &obj_selectItemPanel::m_itemID)
      .field("m_go_Main", &obj_selectItemPanel::m_go_Main)
      .field("m_savedMark", &obj_selectItemPanel::m_savedMark)
      .field("m_finishedMark", &obj_selectItemPanel::m_finishedMark)
      .op("onBtnPush", &obj_selectItemPanel::onBtnPush)
      .op("unlockItem", &obj_selectItemPanel::unlockItem);
}

void obj_selectItemPanel::onScreenOpen() {
  // Each mark stands for a saved state that reopening the picture can load.
  const bool saved = (m_savedMark || m_finishedMark) && pel::savedStateLoadable(m_itemID);
  const bool finished = saved && pel::isFinished(m_itemID);
  if (m_finishedMark) m_finishedMark->setActive(finished);
  // The saved mark gives way only when there is a finished mark to show instead: a finished
  // picture on a tile without m_finishedMark shows the saved mark.
  if (m_savedMark) m_savedMark->setActive(!(finished && m_finishedMark) && saved);
  // With neither mark set, saved is false, so such a tile keeps its stock picture even when a
  // state could be loaded.
  if (saved) showSavedState();
}

void obj_selectItemPanel::showSavedState() {
  pel::Image* image = object().getComponent<pel::Image>();
  const std::string path = pel::tilePicturePath(m_itemID);
  if (!image || !pel::files::fileExists(path)) return;
  std::vector<std::uint8_t> file, pixels;
  int width = 0, height = 0;
  const pel::png::DecodeLimits limits{pel::kTileWidth, pel::kTileHeight,
                                      std::uint64_t{pel::kTileWidth} * pel::kTileHeight};
  if (!pel::files::readBytes(path, file) || !pel::png::decodeRgba8(file, pixels, width, height, limits)) {
    pel::log::error(pel::gallery_log::kTilePictureUnreadable, path);
    return;
  }
  auto texture = pel::ReadableTexture::create(width, height);
  texture->setRgba8(pixels);
  texture->apply();
  image->sprite = pel::Sprite::create(texture);
  // Set last, so each early return above leaves both this flag and the sprite as they were.
  showsSavedState_ = true;
}

void obj_selectItemPanel::onBtnPush() {
  util::showAppXLog("onBtnPush ");
  // Tested before the controller, so id 110000 returns without an error line even when m_go_Main
  // is unset; 109999 goes on.
  if (m_itemID > kMaxItemID) return;
  if (!m_go_Main) {
    pel::log::error(pel::gallery_log::kFieldNotSet, "obj_selectItemPanel.m_go_Main of tile " + std::to_string(m_itemID));
    return;
  }
  m_go_Main->onItemSelect(m_itemID);
}

void obj_selectItemPanel::unlockItem() {}
