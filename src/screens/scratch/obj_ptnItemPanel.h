// obj_ptnItemPanel: one tile of the background pattern picker.
//
// onSelect, for the tile's button, hands the tile's pattern id and its own
// image (which shows the pattern's miniature) to m_obj_selectPtnPanel's
// doSelectItem; without a panel set it is an error line. markSelected shows
// the tile's mark m_selectedMark (optional) when it is the picture's pattern.
#pragma once

#include <cstdint>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {
class Image;
class Object;
}
class obj_selectPtnPanel;

class obj_ptnItemPanel : public pel::Component {
 public:
  obj_selectPtnPanel* m_obj_selectPtnPanel = nullptr;
  std::int32_t m_ptnID = 0;
  pel::Image* m_btnPtnImg = nullptr;
  pel::Object* m_selectedMark = nullptr;

  static void describe(pel::TypeBuilder<obj_ptnItemPanel>& t);

  void onSelect();
  void markSelected(bool selected);
};
