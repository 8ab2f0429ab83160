// ProgressDisplay: the revealed share of the picture as a percentage, and a
// short celebration when the whole picture is revealed.
//
// Label shows floor(100 * progress) + "%" from Progress's GPU measure, set
// only when a measure reports (so only in frames where the mask changed);
// 100% only when the measure says everything is revealed. When Progress
// completes in pen mode (every mask pixel at 1), the celebration plays once:
// Celebration is shown and grows in, its Stars fly outwards, and after
// kCelebrationSeconds it hides again; the picture is marked finished for the
// gallery. It plays again only after the picture has been less than fully
// revealed. Without Progress it is an error line at screen open.
//
// With the deployment value autoRevealAt in (0, 1), reaching that share in
// pen mode reveals the rest with an animation (the cover fades out over
// kAutoRevealSeconds), then OnRevealed runs and the picture completes as
// above; 0, the default, leaves completion to the player.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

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

  bool celebrating() const { return celebrationTime_ >= 0.0f; }
  int celebrations() const { return celebrations_; }

 private:
  void onProgress(float value);
  void onCompleted(float value);
  void animate(float dt);
  void autoReveal(float dt);

  float AutoRevealAt = 0.0f;
  EraseProgress* hooked_ = nullptr;
  std::shared_ptr<Material> revealMaterial_;
  float celebrationTime_ = -1.0f;
  float revealTime_ = -1.0f;
  bool celebrated_ = false;
  int celebrations_ = 0;
  std::vector<glm::vec2> starHomes_;
};

}  // namespace pel
