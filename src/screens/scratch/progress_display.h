// ProgressDisplay: the revealed share of the picture's drawing as a
// percentage, and a short celebration when the drawing is revealed.
//
// The share is Progress's GPU measure of the picture's lines
// (EraseProgress::GetLineProgress: the share of the line weight scratched
// away; the whole card's share for a picture without line weights). Label
// shows floor(100 * share) + "%", set only when a measure reports (so only
// in frames where the mask changed); 100% only when every line is revealed.
// Scratching beside the lines changes nothing; the eraser counts down.
// When the share reaches kFinishedAt in pen mode (or the whole card
// completes), the celebration plays once: Celebration is shown and grows
// in, its Stars fly outwards, and after kCelebrationSeconds it hides again.
// It plays again only after the share has fallen below kFinishedAt.
// NoteSaved (bound to the save's onSaved) marks the picture finished for the
// gallery when the state just saved is such a finish (the latest measure at
// kFinishedAt or the whole card complete) and unmarks it otherwise
// (state/finished_pictures.h): a finish that is not saved is not marked. Without Progress it is an error
// line at screen open.
//
// With the player setting auto-reveal on (panels/player_settings.h),
// scratching in pen mode that makes the measure rise to
// settings::autoRevealAt() of the lines from below it reveals the rest with an animation (the cover fades out
// over kAutoRevealSeconds), then OnRevealed runs (the undo history and the
// time-lapse take the reveal as a step) and the picture completes as above.
// A measure that stays at or above the share (an undo of the reveal), or
// one that no scratching made (undo, redo, a load), does not reveal.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/stroke_listener.h"
#include "platform/render/material.h"
#include "platform/runtime/component.h"
#include "platform/runtime/field_traits.h"
#include "platform/runtime/registry.h"
#include "platform/ui/text.h"

class EraseProgress;
class ScratchCard;

namespace pel {

class ProgressDisplay : public Component {
 public:
  static constexpr float kCelebrationSeconds = 1.6f;
  static constexpr float kAutoRevealSeconds = 0.6f;
  // The share of the line weight at which the drawing counts as revealed:
  // a player tracing every line with the brush gets there without hunting
  // for the last soft edge pixels.
  static constexpr float kFinishedAt = 0.95f;

  EraseProgress* Progress = nullptr;
  ScratchCard* Card = nullptr;
  Text* Label = nullptr;
  Object* Celebration = nullptr;
  std::vector<Object*> Stars;
  std::vector<Binding> OnRevealed;

  static void describe(TypeBuilder<ProgressDisplay>& t);

  void onScreenOpen() override;
  void onFrame() override;
  void onDestroyed() override;
  void NoteSaved();

  bool celebrating() const { return celebrationTime_ >= 0.0f; }
  int celebrations() const { return celebrations_; }

 private:
  void onProgress(float value);
  // The drawing's share on the label; returns it.
  float showShare();
  void onCompleted(float value);
  void finish();
  void animate(float dt);
  void autoReveal(float dt);

  EraseProgress* hooked_ = nullptr;
  std::shared_ptr<Material> revealMaterial_;
  float celebrationTime_ = -1.0f;
  float revealTime_ = -1.0f;
  // The share of the last measure, and whether the card scratched since.
  float lastShare_ = 0.0f;
  bool scratched_ = false;
  StrokeListener strokes_;
  bool celebrated_ = false;
  bool revealed_ = false;
  int celebrations_ = 0;
  std::vector<glm::vec2> starHomes_;
};

}  // namespace pel
