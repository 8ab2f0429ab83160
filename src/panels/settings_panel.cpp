/*
 * Drives the settings panel without keeping any setting itself. A toggle reads its setting, stores
 * the opposite and ends in changed(), which rereads all three settings for the texts before it
 * runs the listeners. The preference store behind the settings functions is the only state shared
 * with the rest of the program.
 */
#include "panels/settings_panel.h"

#include "panels/player_settings.h"
#include "platform/runtime/object.h"
#include "platform/ui/text.h"

namespace pel {
namespace {

void showState(Text* text, bool on) {
  if (text) text->text = on ? "On" : "Off";
}

}  // namespace

void SettingsPanel::describe(TypeBuilder<SettingsPanel>& t) {
  t.field("SoundState", &SettingsPanel::SoundState)
      .field("VibrationState", &SettingsPanel::VibrationState)
      .field("AutoRevealState", &SettingsPanel::AutoRevealState)
      .field("onChanged", &SettingsPanel::onChanged)
      .op("openPanl", &SettingsPanel::openPanl)
      .op("hidePanl", &SettingsPanel::hidePanl)
      .op("ToggleSound", &SettingsPanel::ToggleSound)
      .op("ToggleVibration", &SettingsPanel::ToggleVibration)
      .op("ToggleAutoReveal", &SettingsPanel::ToggleAutoReveal);
}

void SettingsPanel::openPanl() {
  // Refreshed before showing, as a setting may have changed while the panel was hidden.
  showStates();
  object().setActive(true);
}

void SettingsPanel::hidePanl() { object().setActive(false); }

void SettingsPanel::ToggleSound() {
  settings::setSoundOn(!settings::soundOn());
  changed();
}

void SettingsPanel::ToggleVibration() {
  settings::setVibrationOn(!settings::vibrationOn());
  changed();
}

void SettingsPanel::ToggleAutoReveal() {
  settings::setAutoRevealOn(!settings::autoRevealOn());
  changed();
}

void SettingsPanel::showStates() {
  showState(SoundState, settings::soundOn());
  showState(VibrationState, settings::vibrationOn());
  showState(AutoRevealState, settings::autoRevealOn());
}

void SettingsPanel::changed() {
  showStates();
  // Runs last, so a listener that reads the settings already gets the new value.
  invokeAll(onChanged);
}

}  // namespace pel
