/*
 * Lets the player change the picture's background pattern. openPanl marks the current tile and
 * shows the panel; a tile then calls doSelectItem, which stores the choice, updates the screen,
 * saves and closes.
 */
#include "screens/scratch/obj_selectPtnPanel.h"
#include "screens/scratch/time_lapse.h"

#include <string>

#include "platform/log/log.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/object.h"
#include "platform/runtime/resources.h"
#include "platform/ui/image.h"
#include "screens/scratch/obj_ScratchUISystem.h"
#include "screens/scratch/obj_ptnItemPanel.h"
#include "screens/scratch/scratch_screen_log.h"
#include "screens/scratch/selected_item.h"
#include "state/util_SaveData.h"

void obj_selectPtnPanel::describe(pel::TypeBuilder<obj_selectPtnPanel>& t) {
  t.field("m_btnPtnImg", &obj_selectPtnPanel::m_btnPtnImg)
      .field("m_BackSprite", &obj_selectPtnPanel::m_BackSprite)
      .field("m_obj_ScratchUISystem", &obj_selectPtnPanel::m_obj_ScratchUISystem)
      .op("openPanl", &obj_selectPtnPanel::openPanl)
      .op("hidePanl", &obj_selectPtnPanel::hidePanl);
}

void obj_selectPtnPanel::openPanl() {
  const std::int32_t current = pel::selected_item::pattern();
  // Marks are refreshed at each opening, before the panel is shown, since doSelectItem does not
  // update them itself.
  for (obj_ptnItemPanel* tile : object().getComponentsInChildren<obj_ptnItemPanel>(true))
    tile->markSelected(tile->m_ptnID == current);
  object().setActive(true);
}

void obj_selectPtnPanel::hidePanl() { object().setActive(false); }

// A missing layout pointer is logged and its step skipped, while the remaining steps still run, so
// the choice is stored and the panel closes either way.
void obj_selectPtnPanel::doSelectItem(std::int32_t ptnID, pel::Image* btnPtnImg) {
  pel::TimeLapse::EndAnyReplay();
  pel::selected_item::setPattern(ptnID);
  if (m_btnPtnImg && btnPtnImg) m_btnPtnImg->sprite = btnPtnImg->sprite;
  else pel::log::error(pel::scratch_screen_log::kFieldNotSet, "obj_selectPtnPanel: the pattern button or the tile's image");
  if (m_BackSprite) m_BackSprite->setSprite(pel::Resources::load<pel::Sprite>("ptnImg/" + std::to_string(ptnID)));
  else pel::log::error(pel::scratch_screen_log::kFieldNotSet, "obj_selectPtnPanel.m_BackSprite");
  // Must follow setPattern, so that the records written contain the new id.
  pel::selected_item::writeRecords();
  // Placed after both sprites are swapped: until then the old background is still referenced by
  // m_BackSprite and could not be freed.
  pel::Resources::unloadUnused();
  if (m_obj_ScratchUISystem) m_obj_ScratchUISystem->onStartAd();
  else pel::log::error(pel::scratch_screen_log::kFieldNotSet, "obj_selectPtnPanel.m_obj_ScratchUISystem");
  hidePanl();
}
