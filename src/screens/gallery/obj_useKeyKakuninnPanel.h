// obj_useKeyKakuninnPanel: the confirmation panel that spends one key to
// unlock an item. Nothing in the app opens it (openPanl takes two arguments,
// so no layout can bind it).
//
// openPanl(itemID, tile) keeps both, shows m_keyCnt as "0" with the OK
// button m_Button1 hidden when no key is available, otherwise as
// "n → n-1" with the OK button shown, then shows the panel. onOK() hides the
// panel and unlocks m_itemID in the ad-unlock save data; when that fails
// (no such record, files not written) the message panel says "Failed to save
// data" and nothing is spent. Otherwise the tile hears unlockItem(), one key
// is spent, "strKeyCount" and "strKeyCntChk" are written and the preference
// store persisted ("strKeyTime" is left alone), and m_keyCntText shows the
// new count. onOK does not look at the count: only m_Button1 reaches it.
// hidePanl() (cancel) hides the panel. Missing layout references are error
// lines; the rest of the step still runs.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {
class Object;
class Text;
}  // namespace pel
class obj_msgPanel;
class obj_selectItemPanel;

class obj_useKeyKakuninnPanel : public pel::Component {
 public:
  // Layout settings.
  pel::Object* m_Button1 = nullptr;
  pel::Text* m_keyCnt = nullptr;
  pel::Text* m_keyCntText = nullptr;
  obj_msgPanel* m_obj_msgPanel = nullptr;
  // Set by openPanl.
  int m_itemID = 0;
  obj_selectItemPanel* m_obj_selectItemPanel = nullptr;

  static void describe(pel::TypeBuilder<obj_useKeyKakuninnPanel>& t);

  void openPanl(int itemID, obj_selectItemPanel* tile);
  void onOK();
  void hidePanl();
};
