#include "screens/gallery/obj_selectItemPanel.h"

#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "screens/gallery/gallery_log.h"
#include "screens/gallery/go_Main.h"
#include "state/finished_pictures.h"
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
  const bool finished = pel::isFinished(m_itemID);
  if (m_finishedMark) m_finishedMark->setActive(finished);
  if (m_savedMark) m_savedMark->setActive(!(finished && m_finishedMark) && util_SaveData::chkSaveInfo(m_itemID) == 1);
}

void obj_selectItemPanel::onBtnPush() {
  util::showAppXLog("onBtnPush ");
  if (m_itemID > kMaxItemID) return;
  if (!m_go_Main) {
    pel::log::error(pel::gallery_log::kFieldNotSet, "obj_selectItemPanel.m_go_Main of tile " + std::to_string(m_itemID));
    return;
  }
  m_go_Main->onItemSelect(m_itemID);
}

void obj_selectItemPanel::unlockItem() {}
