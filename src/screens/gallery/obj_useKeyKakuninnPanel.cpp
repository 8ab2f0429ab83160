/*
 * Asks before spending a key, then unlocks the chosen item and takes the key. openPanl leaves the
 * item id and tile in members, and onOK works from them, so it must run after openPanl. The key
 * count is shared through util_ItemInfo and read afresh at each step.
 */
#include "screens/gallery/obj_useKeyKakuninnPanel.h"

#include "panels/obj_msgPanel.h"
#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "platform/storage/preferences.h"
#include "platform/ui/text.h"
#include "screens/gallery/gallery_log.h"
#include "screens/gallery/key_texts.h"
#include "screens/gallery/obj_selectItemPanel.h"
#include "state/util_ItemInfo.h"
#include "state/util_SaveDataAds.h"

namespace {
void setText(pel::Text* text, const std::string& value, const char* field) {
  if (text)
    text->text = value;
  else
    pel::log::error(pel::gallery_log::kFieldNotSet, std::string("obj_useKeyKakuninnPanel.") + field);
}
}  // namespace

void obj_useKeyKakuninnPanel::describe(pel::TypeBuilder<obj_useKeyKakuninnPanel>& t) {
  t.field("m_Button1", &obj_useKeyKakuninnPanel::m_Button1)
      .field("m_keyCnt", &obj_useKeyKakuninnPanel::m_keyCnt)
      .field("m_keyCntText", &obj_useKeyKakuninnPanel::m_keyCntText)
      .field("m_obj_msgPanel", &obj_useKeyKakuninnPanel::m_obj_msgPanel)
      .op("onOK", &obj_useKeyKakuninnPanel::onOK)
      .op("hidePanl", &obj_useKeyKakuninnPanel::hidePanl);
}

// The tile is kept as a plain pointer and may be null; a tile that is given must outlive the
// panel's use of it in onOK.
void obj_useKeyKakuninnPanel::openPanl(int itemID, obj_selectItemPanel* tile) {
  m_itemID = itemID;
  m_obj_selectItemPanel = tile;
  const int count = util_ItemInfo::m_KeyCount;
  // With 3 keys the text is built from 3 and 2 and OK is shown; with 0 or fewer it is "0" and OK
  // is hidden.
  const bool canSpend = count > 0;
  setText(m_keyCnt, canSpend ? pel::keyChangeText(count, count - 1) : "0", "m_keyCnt");
  if (m_Button1)
    m_Button1->setActive(canSpend);
  else
    pel::log::error(pel::gallery_log::kFieldNotSet, "obj_useKeyKakuninnPanel.m_Button1 (the OK button)");
  object().setActive(true);
}

void obj_useKeyKakuninnPanel::onOK() {
  hidePanl();
  // The unlock comes before the key is taken, so a failed save returns with the count and the
  // stored entries untouched.
  if (!util_SaveDataAds::setUnLockAds(m_itemID)) {
    if (m_obj_msgPanel)
      m_obj_msgPanel->openPanl("Failed to save data");
    else
      pel::log::error(pel::gallery_log::kFieldNotSet, "obj_useKeyKakuninnPanel.m_obj_msgPanel (for \"Failed to save data\")");
    return;
  }
  if (m_obj_selectItemPanel) m_obj_selectItemPanel->unlockItem();
  util_ItemInfo::m_KeyCount -= 1;
  pel::prefs().setInt(util_ItemInfo::KEY_KeyCount_SETTING, util_ItemInfo::m_KeyCount);
  // The string depends on the key time as well as the count, so the unchanged m_KeyTime is still
  // passed in.
  pel::prefs().setString(util_ItemInfo::KEY_KeyCountChk_SETTING,
                         util_ItemInfo::makekeyCntDataChk(util_ItemInfo::m_KeyCount, util_ItemInfo::m_KeyTime));
  pel::prefs().save();
  setText(m_keyCntText, std::to_string(util_ItemInfo::m_KeyCount), "m_keyCntText");
}

void obj_useKeyKakuninnPanel::hidePanl() { object().setActive(false); }
