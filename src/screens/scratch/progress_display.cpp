#include "screens/scratch/progress_display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/erase_progress.h"
#include "engine/scratch_card.h"
#include "platform/log/log.h"
#include "platform/render/command_list.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/resources.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "screens/scratch/scratch_screen_log.h"
#include "state/finished_pictures.h"
#include "panels/player_settings.h"
#include "state/util_SaveData.h"

namespace pel {
namespace {

// Every Graphic of an object and its children takes this alpha.
void fade(Object& object, float alpha) {
  if (Graphic* g = object.getComponent<Graphic>()) g->color.a = alpha;
  for (const auto& child : object.children()) fade(*child, alpha);
}

// Starts fast and slows towards the end: 0.5 gives 0.75.
float easeOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

}  // namespace

void ProgressDisplay::describe(TypeBuilder<ProgressDisplay>& t) {
  t.field("Progress", &ProgressDisplay::Progress)
      .field("Card", &ProgressDisplay::Card)
      .field("Label", &ProgressDisplay::Label)
      .field("Celebration", &ProgressDisplay::Celebration)
      .field("Stars", &ProgressDisplay::Stars)
      .field("OnRevealed", &ProgressDisplay::OnRevealed)
      .op("NoteSaved", &ProgressDisplay::NoteSaved);
}

void ProgressDisplay::onScreenOpen() {
  if (!Progress) {
    log::error(pel::scratch_screen_log::kFieldNotSet, "ProgressDisplay.Progress on " + object().path());
    return;
  }
  Progress->OnProgress.add(this, &ProgressDisplay::onProgress);
  Progress->OnCompleted.add(this, &ProgressDisplay::onCompleted);
  hooked_ = Progress;
  strokes_.onHole = [this](glm::vec2) { scratched_ = true; };
  strokes_.onLine = [this](glm::vec2, glm::vec2) { scratched_ = true; };
  strokes_.follow(Card);
  if (Celebration) Celebration->setActive(false);
  for (Object* star : Stars) {
    RectTransform* rect = star ? star->getComponent<RectTransform>() : nullptr;
    starHomes_.push_back(rect ? rect->anchoredPosition : glm::vec2(0.0f));
  }
  if (Label) Label->text = "0%";
}

void ProgressDisplay::onDestroyed() {
  strokes_.unhook();
  if (!hooked_) return;
  hooked_->OnProgress.remove(this, &ProgressDisplay::onProgress);
  hooked_->OnCompleted.remove(this, &ProgressDisplay::onCompleted);
  hooked_ = nullptr;
}

float ProgressDisplay::showShare() {
  // The drawing's share, measured alike in both modes (in eraser mode the
  // share still scratched away).
  const float value = Progress->GetLineProgress();
  const int percent = value >= 1.0f ? 100 : std::min(99, static_cast<int>(std::floor(value * 100.0f)));
  if (Label) Label->text = std::to_string(percent) + "%";
  return value;
}

void ProgressDisplay::onProgress(float) {
  const float value = showShare();
  revealed_ = value >= kFinishedAt;
  if (value < kFinishedAt) celebrated_ = false;
  const float revealAt = settings::autoRevealAt();
  // Only scratching that rises to the reveal share reveals: an undo of the
  // reveal lands above it and must stay where it landed, and a redo or a
  // load is no scratching.
  const bool rose = scratched_ && lastShare_ < revealAt && value >= revealAt;
  lastShare_ = value;
  scratched_ = false;
  const bool pen = !Card || Card->Mode() == ScratchMode::Erase;
  if (!pen) return;
  if (value >= kFinishedAt) {
    finish();
    return;
  }
  if (settings::autoRevealOn() && rose && revealTime_ < 0) revealTime_ = 0.0f;
}

void ProgressDisplay::NoteSaved() {
  if (revealed_) markFinished(util_SaveData::g_selectItemID);
  else clearFinished(util_SaveData::g_selectItemID);
}

void ProgressDisplay::onCompleted(float value) {
  if (value < 1.0f) return;  // eraser mode completes at 0: nothing to celebrate
  revealed_ = true;
  finish();
}

void ProgressDisplay::finish() {
  if (celebrated_) return;
  celebrated_ = true;
  ++celebrations_;
  celebrationTime_ = 0.0f;
  if (Celebration) Celebration->setActive(true);
  animate(0.0f);
}

void ProgressDisplay::onFrame() {
  const float dt = Engine::current().deltaTime();
  strokes_.follow(Card);
  if (revealTime_ >= 0.0f) autoReveal(dt);
  if (celebrationTime_ >= 0.0f) animate(dt);
  // Moving: a window that draws on demand keeps drawing.
  if (revealTime_ >= 0.0f || celebrationTime_ >= 0.0f) Engine::current().requestFrame();
}

void ProgressDisplay::animate(float dt) {
  celebrationTime_ += dt;
  const float t = std::min(celebrationTime_ / kCelebrationSeconds, 1.0f);
  if (Celebration) {
    // Growth takes the first quarter: at 0.2 s t is 0.125, easeOut(0.5) is 0.75 and the scale 0.9.
    // The fade takes the last quarter: at t 0.9 the alpha is 0.4.
    const float grow = 0.6f + 0.4f * easeOut(std::min(t * 4.0f, 1.0f));
    Celebration->transform().localScale = glm::vec3(grow, grow, 1.0f);
    fade(*Celebration, t < 0.75f ? 1.0f : (1.0f - t) / 0.25f);
  }
  // Homes are scaled as offsets from the anchor, from 0.4 to 1.6 times: a star at (100, 50) flies
  // from (40, 20) to (160, 80).
  for (std::size_t i = 0; i < Stars.size() && i < starHomes_.size(); ++i)
    if (RectTransform* rect = Stars[i] ? Stars[i]->getComponent<RectTransform>() : nullptr)
      rect->anchoredPosition = starHomes_[i] * (0.4f + 1.2f * easeOut(t));
  if (t >= 1.0f) {
    celebrationTime_ = -1.0f;
    if (Celebration) Celebration->setActive(false);
  }
}

void ProgressDisplay::autoReveal(float dt) {
  revealTime_ += dt;
  const float t = std::min(revealTime_ / kAutoRevealSeconds, 1.0f);
  if (!Card || !Card->RenderTarget) {
    revealTime_ = -1.0f;
    return;
  }
  if (!revealMaterial_) revealMaterial_ = Material::create(Resources::load<Shader>("shaders/scratch_reveal"));
  revealMaterial_->setFloat("_Level", easeOut(t));
  CommandList list("Reveal");
  list.setRenderTarget(Card->RenderTarget);
  list.drawMesh(unitQuad(), glm::mat4(1.0f), revealMaterial_);
  list.execute();
  if (t < 1.0f) {
    // The percentage follows the reveal.
    if (Progress) Progress->UpdateProgress();
    return;
  }
  revealTime_ = -1.0f;
  Card->FillInstantly();
  invokeAll(OnRevealed);
  if (!Progress) return;
  // The card may have completed on the way (its share rounds to the end
  // while the fading cover is a step short), and a completed measure raises
  // no more events: the label takes the filled card's share itself.
  Progress->UpdateProgress();
  showShare();
}

}  // namespace pel
