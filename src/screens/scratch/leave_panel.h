// LeavePanel: asks before the scratch screen is left with work that is not
// in the picture's save, in the style of the save dialog: Save, Discard and
// Cancel.
//
// The component sits on the panel's own screen object (hidden in the
// layout). ToGallery (the "Gallery" button), ToRestart (the "Restart"
// button) and Back (the back key) each ask for one way out: the gallery
// (Flow's onBack) or a fresh start of the screen (ScratchUI's Restart).
// Without unsaved work (ScratchUI's hasUnsavedWork) the way is taken at
// once; with it the panel is shown and the way is kept: Save hides the
// panel and saves, and takes the way only when the save worked (a failed
// save says so on the screen and the player stays); Discard hides the panel
// and takes the way; Cancel only hides it. Back while the panel is shown is
// Cancel. Missing references are error lines; nothing throws.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class obj_ScratchUI;
class obj_ScratchUISystem;

namespace pel {

class LeavePanel : public Component {
 public:
  obj_ScratchUI* ScratchUI = nullptr;
  obj_ScratchUISystem* Flow = nullptr;

  static void describe(TypeBuilder<LeavePanel>& t);

  void ToGallery();
  void ToRestart();
  void Back();
  void Save();
  void Discard();
  void Cancel();

  bool asking() const;

 private:
  enum class Way { None, Gallery, Restart };
  void ask(Way way);
  void take(Way way);

  Way pending_ = Way::None;
};

}  // namespace pel
