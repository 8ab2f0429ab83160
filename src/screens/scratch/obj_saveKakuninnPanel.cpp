#include "screens/scratch/obj_saveKakuninnPanel.h"

#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "screens/scratch/obj_ScratchUI.h"

void obj_saveKakuninnPanel::describe(pel::TypeBuilder<obj_saveKakuninnPanel>& t) {
  t.field("m_obj_ScratchUI", &obj_saveKakuninnPanel::m_obj_ScratchUI)
      .op("openPanl", &obj_saveKakuninnPanel::openPanl)
      .op("hidePanl", &obj_saveKakuninnPanel::hidePanl)
      .op("onOK", &obj_saveKakuninnPanel::onOK);
}

void obj_saveKakuninnPanel::openPanl() { object().setActive(true); }

void obj_saveKakuninnPanel::hidePanl() { object().setActive(false); }

void obj_saveKakuninnPanel::onOK() {
  hidePanl();
  if (!m_obj_ScratchUI) {
    pel::log::error("obj_saveKakuninnPanel: m_obj_ScratchUI is not set on " + object().name());
    return;
  }
  m_obj_ScratchUI->doSave();
}
