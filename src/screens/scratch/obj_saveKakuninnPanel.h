// Save confirmation panel of the scratch screen.
//
// The component sits on the panel's own screen object. openPanl shows that
// object, with its note m_replaceNote (optional: "It replaces this picture's
// earlier save.") shown only when the selected picture has a saved state to
// replace. The layout makes the note's parent (the dialog's window) as tall
// as it is without the note; with the note it is m_noteSpace layout units
// taller, so the note has its place and no empty place is left when it is
// not there. hidePanl hides it (the panel's cancel button calls hidePanl and
// nothing else). onOK, for the OK button, hides the panel first and then has
// m_obj_ScratchUI save the scratched state at once (doSave). With no
// controller set, onOK only hides the panel, after an error line.
#pragma once

#include <optional>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class obj_ScratchUI;
namespace pel {
class Object;
}

class obj_saveKakuninnPanel : public pel::Component {
 public:
  obj_ScratchUI* m_obj_ScratchUI = nullptr;
  pel::Object* m_replaceNote = nullptr;
  // How much taller the window is with the note.
  float m_noteSpace = 0.0f;

  static void describe(pel::TypeBuilder<obj_saveKakuninnPanel>& t);

  // Shows the panel.
  void openPanl();
  // Hides the panel.
  void hidePanl();
  // Hides the panel, then saves.
  void onOK();

 private:
  // The window's height as the layout made it, read at the first opening.
  std::optional<float> windowHeight_;
};
