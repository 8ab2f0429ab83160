// obj_selectItemPanel: one tile of the gallery, the button of one picture.
//
// onBtnPush() (the tile's button) passes "onBtnPush " to the debug-log hook
// and, when m_itemID is at most 109999, hands m_itemID to m_go_Main's
// onItemSelect; a tile with a higher id ignores presses. A tile without a
// gallery controller is a set-up fault: an error line, nothing else.
// unlockItem(), called after the tile's item was unlocked with a key, does
// nothing. When the screen opens, the tile's mark m_savedMark (optional)
// shows whether its picture has a saved scratch state that can be loaded
// (state/saved_state.h: flagged, and the file there and whole), and
// m_finishedMark (optional) whether that saved state is a complete reveal
// (state/finished_pictures.h); a finished picture shows only the finished
// mark. A picture with such a saved state also shows that state: the tile
// picture made when it was saved (tilePicturePath, small, so the gallery
// decodes no full-size picture) replaces the sprite of the tile's Image; a
// missing or unreadable one leaves the stock picture (an unreadable one with
// an error line). Frame ticks do nothing.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class go_Main;
namespace pel {
class Object;
}

class obj_selectItemPanel : public pel::Component {
 public:
  // Highest item id a tile passes on.
  static constexpr int kMaxItemID = 109999;

  int m_itemID = 0;
  go_Main* m_go_Main = nullptr;
  pel::Object* m_savedMark = nullptr;
  pel::Object* m_finishedMark = nullptr;

  static void describe(pel::TypeBuilder<obj_selectItemPanel>& t);

  void onScreenOpen() override;
  // Whether the tile shows its picture's saved state.
  bool showsSavedState() const { return showsSavedState_; }
  void onBtnPush();
  void unlockItem();

 private:
  void showSavedState();
  bool showsSavedState_ = false;
};
