/*
 * Grants a key as a side effect of opening a panel. openPanl changes the shared count and time in
 * util_ItemInfo first, stores them, and only then fills the texts and shows itself. A missing text
 * therefore costs an error line, not the key.
 */
#include "screens/gallery/obj_showGetBonusPanel.h"

#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "platform/storage/preferences.h"
#include "platform/ui/text.h"
#include "screens/gallery/gallery_log.h"
#include "screens/gallery/key_texts.h"
#include "state/util.h"
#include "state/util_ItemInfo.h"

void obj_showGetBonusPanel::describe(pel::TypeBuilder<obj_showGetBonusPanel>& t) {
  t.field("m_expText", &obj_showGetBonusPanel::m_expText)
      .field("m_keyCntText", &obj_showGetBonusPanel::m_keyCntText)
      .op("openPanl", &obj_showGetBonusPanel::openPanl)
      .op("hidePanl", &obj_showGetBonusPanel::hidePanl);
}

void obj_showGetBonusPanel::openPanl() {
  util_ItemInfo::m_KeyTime = util::GetUnixTimeNOW();
  // Kept for the text below, which needs both ends of the change: with 4 keys, before is 4 and the
  // new count 5.
  const int before = util_ItemInfo::m_KeyCount;
  util_ItemInfo::m_KeyCount += 1;
  pel::prefs().setInt(util_ItemInfo::KEY_KeyCount_SETTING, util_ItemInfo::m_KeyCount);
  pel::prefs().setInt(util_ItemInfo::KEY_KeyTime_SETTING, util_ItemInfo::m_KeyTime);
  // Computed from the same count and time as the two entries above, so all three must be written
  // together.
  pel::prefs().setString(util_ItemInfo::KEY_KeyCountChk_SETTING,
                         util_ItemInfo::makekeyCntDataChk(util_ItemInfo::m_KeyCount, util_ItemInfo::m_KeyTime));
  pel::prefs().save();
  if (m_expText)
    m_expText->text = "Get the key\n" + pel::keyChangeText(before, util_ItemInfo::m_KeyCount);
  else
    pel::log::error(pel::gallery_log::kFieldNotSet, "obj_showGetBonusPanel.m_expText");
  if (m_keyCntText)
    m_keyCntText->text = std::to_string(util_ItemInfo::m_KeyCount);
  else
    pel::log::error(pel::gallery_log::kFieldNotSet, "obj_showGetBonusPanel.m_keyCntText");
  object().setActive(true);
}

void obj_showGetBonusPanel::hidePanl() { object().setActive(false); }
