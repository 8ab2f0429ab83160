/*
 * Keeps each switch as an int in the preference store and holds no copy, so every getter sees the
 * last change.
 */
#include "panels/player_settings.h"

#include "deployment/deployment.h"
#include "platform/storage/preferences.h"

namespace pel::settings {
namespace {

bool store(const char* key, int value) {
  prefs().setInt(key, value);
  return prefs().save();
}

bool deploymentRevealsByItself() { return deployment().autoRevealAt > 0.0f && deployment().autoRevealAt < 1.0f; }

}  // namespace

bool soundOn() { return prefs().getInt(kSoundMutedKey, 0) != 1; }
bool setSoundOn(bool on) { return store(kSoundMutedKey, on ? 0 : 1); }

bool vibrationOn() { return prefs().getInt(kVibrationKey, 1) != 0; }
bool setVibrationOn(bool on) { return store(kVibrationKey, on ? 1 : 0); }

// A stored choice wins over the deployment's: with autoRevealAt 0.7 and no key this is true, after
// a stored 0 it is false.
bool autoRevealOn() { return prefs().getInt(kAutoRevealKey, deploymentRevealsByItself() ? 1 : 0) == 1; }
bool setAutoRevealOn(bool on) { return store(kAutoRevealKey, on ? 1 : 0); }

float autoRevealAt() { return deploymentRevealsByItself() ? deployment().autoRevealAt : kDefaultAutoRevealAt; }

}  // namespace pel::settings
