// ScratchVibration: the feel of scratching, where the device can vibrate
// (pel::vibrator(); nothing on the desktop).
//
// While the cover is scratched, every frame tick asks for one short pulse
// that follows the share of the picture the brush swept in this frame, as
// the scratching sound's level does (ScratchSound): kMinTextureMs for the
// least movement up to kMaxTextureMs from ScratchSound::kFullLevelShare on,
// shorter than a frame so that a moving finger feels a light texture; a
// finger held still feels nothing. When Celebration is shown (the picture is
// finished) it asks for one kFinishPulseMs pulse. With vibration turned off
// in the player's settings (panels/player_settings.h) it asks for nothing.
// Leaving the screen stops a pulse still playing.
#pragma once

#include "engine/stroke_listener.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class ScratchCard;

namespace pel {

class Object;

class ScratchVibration : public Component {
 public:
  static constexpr int kMinTextureMs = 2;
  static constexpr int kMaxTextureMs = 12;
  static constexpr int kFinishPulseMs = 60;

  ScratchCard* Card = nullptr;
  Object* Celebration = nullptr;

  static void describe(TypeBuilder<ScratchVibration>& t);

  void onScreenOpen() override;
  void onFrame() override;
  void onDestroyed() override;

 private:
  void onLine(glm::vec2 start, glm::vec2 end);

  StrokeListener strokes_;
  float swept_ = 0.0f;  // share of the picture swept since the last tick
  bool celebrating_ = false;
  bool asked_ = false;  // a pulse was asked for since the last stop
};

}  // namespace pel
