// obj_selectPtnPanel: the background pattern picker of the scratch screen.
//
// On the panel's own screen object: openPanl shows it, with the tile of the
// selected picture's pattern marked (obj_ptnItemPanel::markSelected), and
// hidePanl hides it.
// doSelectItem(ptnID, btnPtnImg), called by a tile (obj_ptnItemPanel), in
// order: the selected item's record takes ptnID (setPtnID); the pattern
// button m_btnPtnImg takes the tile image's sprite; the background
// m_BackSprite takes "ptnImg/" + ptnID (none when the resource is missing);
// the item save data is written; unreferenced resources are freed; the flow
// object makes the interstitial decision; the panel hides. The mask is not
// touched. Two arguments, so it is for code only, not for layout bindings.
#pragma once

#include <cstdint>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {
class Image;
class SpriteRenderer;
}  // namespace pel
class obj_ScratchUISystem;

class obj_selectPtnPanel : public pel::Component {
 public:
  pel::Image* m_btnPtnImg = nullptr;
  pel::SpriteRenderer* m_BackSprite = nullptr;
  obj_ScratchUISystem* m_obj_ScratchUISystem = nullptr;

  static void describe(pel::TypeBuilder<obj_selectPtnPanel>& t);

  void openPanl();
  void hidePanl();
  // Makes `ptnID` the selected item's pattern; `btnPtnImg` is the tile's image.
  void doSelectItem(std::int32_t ptnID, pel::Image* btnPtnImg);
};
