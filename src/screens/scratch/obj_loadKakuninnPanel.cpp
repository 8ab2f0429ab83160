/*
 * Asks before a saved state is loaded: the panel shows and hides its own screen object, and only
 * onOK goes on to the controller's doLoad, so closing through hidePanl loads nothing.
 */
#include "screens/scratch/obj_loadKakuninnPanel.h"

#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "screens/scratch/obj_ScratchUI.h"
#include "screens/scratch/scratch_screen_log.h"

void obj_loadKakuninnPanel::describe(pel::TypeBuilder<obj_loadKakuninnPanel>& t) {
  t.field("m_obj_ScratchUI", &obj_loadKakuninnPanel::m_obj_ScratchUI)
      .op("openPanl", &obj_loadKakuninnPanel::openPanl)
      .op("hidePanl", &obj_loadKakuninnPanel::hidePanl)
      .op("onOK", &obj_loadKakuninnPanel::onOK);
}

void obj_loadKakuninnPanel::openPanl() { object().setActive(true); }

void obj_loadKakuninnPanel::hidePanl() { object().setActive(false); }

void obj_loadKakuninnPanel::onOK() {
  // Hiding comes before the controller test, so the panel closes even when the load has to be
  // skipped.
  hidePanl();
  if (!m_obj_ScratchUI) {
    pel::log::error(pel::scratch_screen_log::kFieldNotSet, "obj_loadKakuninnPanel.m_obj_ScratchUI on " + object().name());
    return;
  }
  m_obj_ScratchUI->doLoad();
}
