/*
 * Asks before the scratched state is saved, and fits its window to whether an earlier save would
 * be replaced. openPanl settles the note and the window height before showing the panel, and onOK
 * closes it and calls the controller's doSave.
 */
#include "screens/scratch/obj_saveKakuninnPanel.h"

#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "platform/ui/rect_transform.h"
#include "screens/scratch/obj_ScratchUI.h"
#include "screens/scratch/scratch_screen_log.h"
#include "screens/scratch/selected_item.h"
#include "state/util_SaveData.h"

void obj_saveKakuninnPanel::describe(pel::TypeBuilder<obj_saveKakuninnPanel>& t) {
  t.field("m_obj_ScratchUI", &obj_saveKakuninnPanel::m_obj_ScratchUI)
      .field("m_replaceNote", &obj_saveKakuninnPanel::m_replaceNote)
      .field("m_noteSpace", &obj_saveKakuninnPanel::m_noteSpace)
      .op("openPanl", &obj_saveKakuninnPanel::openPanl)
      .op("hidePanl", &obj_saveKakuninnPanel::hidePanl)
      .op("onOK", &obj_saveKakuninnPanel::onOK);
}

void obj_saveKakuninnPanel::openPanl() {
  if (m_replaceNote) {
    const bool replaces = pel::selected_item::hasSavedState();
    m_replaceNote->setActive(replaces);
    pel::Object* window = m_replaceNote->parent();
    if (auto* rect = window ? window->getComponent<pel::RectTransform>() : nullptr) {
      // Kept from the first opening because the next line overwrites the value read here. With a
      // height of 300 and a note space of 40, the window is 340 or 300 at each opening; adding to
      // the current height would give 340, then 380.
      if (!windowHeight_) windowHeight_ = rect->sizeDelta.y;
      rect->sizeDelta.y = *windowHeight_ + (replaces ? m_noteSpace : 0.0f);
    }
  }
  object().setActive(true);
}

void obj_saveKakuninnPanel::hidePanl() { object().setActive(false); }

void obj_saveKakuninnPanel::onOK() {
  hidePanl();
  if (!m_obj_ScratchUI) {
    pel::log::error(pel::scratch_screen_log::kFieldNotSet, "obj_saveKakuninnPanel.m_obj_ScratchUI on " + object().name());
    return;
  }
  m_obj_ScratchUI->doSave();
}
