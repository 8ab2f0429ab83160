// SettingsPanel: the player's settings (panels/player_settings.h) on one
// panel, opened by the gear of the gallery and of the scratch screen.
//
// The component sits on the panel's own screen object. openPanl() shows it,
// each row's state text (SoundState, VibrationState, AutoRevealState: "On"
// or "Off") telling the setting as it is now; hidePanl() (the close button,
// the backdrop) hides it. ToggleSound, ToggleVibration and ToggleAutoReveal
// (each row's button) flip one setting, keep it in the preference store at
// once, show it and then run onChanged (what shows a setting elsewhere, the
// scratch screen's sound button, binds to it). Missing state texts are
// skipped; frame ticks do nothing.
#pragma once

#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/field_traits.h"
#include "platform/runtime/registry.h"

namespace pel {

class Text;

class SettingsPanel : public Component {
 public:
  Text* SoundState = nullptr;
  Text* VibrationState = nullptr;
  Text* AutoRevealState = nullptr;
  std::vector<Binding> onChanged;

  static void describe(TypeBuilder<SettingsPanel>& t);

  void openPanl();
  void hidePanl();
  void ToggleSound();
  void ToggleVibration();
  void ToggleAutoReveal();

 private:
  void showStates();
  void changed();
};

}  // namespace pel
