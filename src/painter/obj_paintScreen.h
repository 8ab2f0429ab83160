// obj_paintScreen: the controller of a painter screen (S_paint, S_paintOld).
//
// When the screen is built (before the painter starts) it gives m_painter
// the selected item's pictures: the finished colour picture
// "Surface/color/<id>" on its background, the line-art cover "Surface/<id>"
// as its cover, and the mask name "MaskSprite<id>", so each picture keeps
// its own mask.
// onBack (the back button and the back key, Escape) asks for the gallery
// "S_Main". onOther asks for m_otherScreen (the other painter's screen).
// onShare arms m_capture (the capcamera on the screen's main camera); once
// it has written "image.png", the picture goes to the share sheet with the
// scratch screen's share text and this app's store link, named after the
// picture and the time where it is kept under a name ("<id>-painting",
// share/share_name.h). m_toast then says how it went, as on the scratch
// screen; a share sheet that cannot take it shows "Failed to save data" on
// m_obj_msgPanel. A share asked for while one is armed is the same share.
#pragma once

#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {
class MaskPainter;
}  // namespace pel
class capcamera;
class obj_msgPanel;
class obj_toast;

class obj_paintScreen : public pel::Component {
 public:
  capcamera* m_capture = nullptr;
  pel::MaskPainter* m_painter = nullptr;
  std::string m_otherScreen;
  obj_msgPanel* m_obj_msgPanel = nullptr;
  obj_toast* m_toast = nullptr;

  void onCreated() override;
  void onBack();
  void onOther();
  void onShare();
  void onFrame() override;

  static void describe(pel::TypeBuilder<obj_paintScreen>& t);
};
