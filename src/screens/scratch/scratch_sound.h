// ScratchSound: a soft scratching sound while the cover is scratched, and
// its mute button.
//
// At screen open the mixer gets the loop "sound/scratch" (a WAV file of the
// resource folders; a missing or damaged one is an error line and silence).
// Every frame tick sets the mixer's level from the share of the picture the
// brush swept in this frame (the length of the frame's lines times the
// brush's width, over the picture's area): 0 when nothing moved, rising with
// the area and reaching 1 at kFullLevelShare per frame. A finger held still
// is silent. The GPU measure is too coarse for this (steps of 1/255). Muted (ToggleMute) keeps it at 0;
// the choice is the player setting kMutedKey (panels/player_settings.h), kept
// across runs, and
// MuteIcon shows "ui/icon_sound" or "ui/icon_sound_off". Leaving the screen
// silences the mixer.
#pragma once

#include "engine/stroke_listener.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/ui/image.h"
#include "panels/player_settings.h"

class ScratchCard;

namespace pel {

class ScratchSound : public Component {
 public:
  static constexpr const char* kMutedKey = settings::kSoundMutedKey;
  static constexpr const char* kSoundResource = "sound/scratch";
  static constexpr float kFullLevelShare = 0.002f;

  ScratchCard* Card = nullptr;
  Image* MuteIcon = nullptr;

  static void describe(TypeBuilder<ScratchSound>& t);

  void onScreenOpen() override;
  void onFrame() override;
  void onDestroyed() override;

  void ToggleMute();
  // Shows the mute choice on MuteIcon again (after the settings panel changed it).
  void ShowMute();
  bool muted() const;

 private:
  void onLine(glm::vec2 start, glm::vec2 end);

  StrokeListener strokes_;
  float swept_ = 0.0f;
};

}  // namespace pel
