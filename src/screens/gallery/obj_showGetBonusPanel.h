// obj_showGetBonusPanel: the panel that grants one key. Nothing in the app
// opens it (openPanl takes no argument, so a layout could bind it).
//
// openPanl() stamps util_ItemInfo::m_KeyTime with the local Unix time, adds
// one key, writes "strKeyCount", "strKeyTime" and "strKeyCntChk" and persists
// the preference store, sets m_expText to "Get the key\n" then "old → new"
// and m_keyCntText to the new count, and shows the panel. Every opening
// grants exactly one key, with no limit and no minimum interval. hidePanl()
// (its close button) hides it. Missing texts are error lines.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {
class Text;
}

class obj_showGetBonusPanel : public pel::Component {
 public:
  pel::Text* m_expText = nullptr;
  pel::Text* m_keyCntText = nullptr;

  static void describe(pel::TypeBuilder<obj_showGetBonusPanel>& t);

  void openPanl();
  void hidePanl();
};
