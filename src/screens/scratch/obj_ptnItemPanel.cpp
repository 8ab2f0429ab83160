/*
 * Links one tile to the picker in both directions: a press goes up through onSelect to
 * doSelectItem, and the picker's openPanl comes back down through markSelected to set the tile's
 * mark.
 */
#include "screens/scratch/obj_ptnItemPanel.h"

#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "platform/ui/image.h"
#include "screens/scratch/obj_selectPtnPanel.h"
#include "screens/scratch/scratch_screen_log.h"

void obj_ptnItemPanel::describe(pel::TypeBuilder<obj_ptnItemPanel>& t) {
  t.field("m_obj_selectPtnPanel", &obj_ptnItemPanel::m_obj_selectPtnPanel)
      .field("m_ptnID", &obj_ptnItemPanel::m_ptnID)
      .field("m_btnPtnImg", &obj_ptnItemPanel::m_btnPtnImg)
      .field("m_selectedMark", &obj_ptnItemPanel::m_selectedMark)
      .op("onSelect", &obj_ptnItemPanel::onSelect);
}

void obj_ptnItemPanel::onSelect() {
  // The image is passed on untested; doSelectItem copes with null by logging it and still applying
  // the pattern id.
  if (m_obj_selectPtnPanel) m_obj_selectPtnPanel->doSelectItem(m_ptnID, m_btnPtnImg);
  else pel::log::error(pel::scratch_screen_log::kFieldNotSet, "obj_ptnItemPanel.m_obj_selectPtnPanel on " + object().name());
}

void obj_ptnItemPanel::markSelected(bool selected) {
  if (m_selectedMark) m_selectedMark->setActive(selected);
}
