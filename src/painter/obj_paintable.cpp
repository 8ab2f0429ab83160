/*
 * Fills in the choices MaskPainter leaves to a variant: where the mask file lies, how large the
 * texture is and which material is copied. It also switches the panel and the cover's look; these
 * switches change only what is shown and leave the working texture and the mask file alone.
 */
#include "painter/obj_paintable.h"

#include "painter/painter_log.h"
#include "platform/render/material.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/object.h"
#include "platform/runtime/resources.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"

void obj_paintable::describe(pel::TypeBuilder<obj_paintable>& t) {
  describeShared(t);
  t.property("coverImageBlack", &obj_paintable::setCoverImageBlack)
      .field("m_uiPanel", &obj_paintable::m_uiPanel)
      .field("m_hideImgBtn", &obj_paintable::m_hideImgBtn)
      .field("m_hideImgBtn2", &obj_paintable::m_hideImgBtn2)
      .op("onhideUIBtn", &obj_paintable::onhideUIBtn)
      .op("onhideUIBtn2", &obj_paintable::onhideUIBtn2)
      .op("onhideImgBtn", &obj_paintable::onhideImgBtn)
      .op("onhideImgBtn2", &obj_paintable::onhideImgBtn2);
}

// The parts are joined as they are, so the folder constant has to bring its own separators.
std::string obj_paintable::maskFilePath() const {
  return pel::paths::dataFolder() + BASE_paintdataDirPath + maskName + ".png";
}

// The picture's size is ignored: whatever its proportions, the mask is 800 x 800 pixels.
void obj_paintable::chooseTextureSize(float, float) {
  boomSize = {800, 800};
  m_divPrm = 4.0f;
}

bool obj_paintable::prepareMaskFolders() {
  const std::string data = pel::paths::dataFolder();
  // The first folder that cannot be made ends the loop, and initialize then goes on without a mask
  // file.
  for (const std::string& folder : {data + BASE_paintdataPath, data + BASE_paintdataDirPath}) {
    if (!pel::files::createFolder(folder)) {
      pel::log::error(pel::painter_log::kFolderNotCreated, folder);
      return false;
    }
  }
  return true;
}

std::shared_ptr<pel::Material> obj_paintable::editMaterial() const {
  return pel::Resources::load<pel::Material>("Material/editMaterial");
}

void obj_paintable::onhideUIBtn() {
  if (m_uiPanel) m_uiPanel->setActive(false);
}

// Counterpart of onhideUIBtn: despite its name it shows the panel again.
void obj_paintable::onhideUIBtn2() {
  if (m_uiPanel) m_uiPanel->setActive(true);
}

// cover is null until main has built it, so a call before then changes nothing.
void obj_paintable::showCover(const std::shared_ptr<pel::Sprite>& look) {
  if (cover)
    if (auto* r = cover->getComponent<pel::SpriteRenderer>()) r->setSprite(look);
}

// Works as a pair with onhideImgBtn2: each hides its own button and shows the other's, so the
// visible button matches the cover in use.
void obj_paintable::onhideImgBtn() {
  if (m_hideImgBtn) m_hideImgBtn->setActive(false);
  if (m_hideImgBtn2) m_hideImgBtn2->setActive(true);
  showCover(coverImageBlack);
}

void obj_paintable::onhideImgBtn2() {
  if (m_hideImgBtn) m_hideImgBtn->setActive(true);
  if (m_hideImgBtn2) m_hideImgBtn2->setActive(false);
  showCover(coverImage);
}
