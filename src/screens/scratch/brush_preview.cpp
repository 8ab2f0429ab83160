/*
 * Polls the slider once a frame and runs a small timer in shownFor_: a negative value means
 * hidden, zero or more is the seconds since the last change. onScreenOpen must succeed first,
 * since onFrame does nothing until ready_ is set. A change restarts the timer and has place work
 * out the size and position anew from the card, the camera and the canvas, while an unchanged
 * frame only advances the timer.
 */
#include "screens/scratch/brush_preview.h"

#include <cmath>

#include "engine/scratch_card.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "screens/scratch/scratch_screen_log.h"

namespace pel {

void BrushPreview::describe(TypeBuilder<BrushPreview>& t) {
  t.field("Card", &BrushPreview::Card).field("BrushSlider", &BrushPreview::BrushSlider).field("Preview", &BrushPreview::Preview);
}

void BrushPreview::onScreenOpen() {
  if (!Card || !BrushSlider || !Preview) {
    log::error(pel::scratch_screen_log::kFieldNotSet, "BrushPreview.Card, BrushSlider or Preview on " + object().path());
    return;
  }
  ready_ = true;
  // The value read here is the baseline, so only a later change brings up the preview.
  lastValue_ = BrushSlider->value();
  Preview->object().setActive(false);
}

void BrushPreview::onFrame() {
  if (!ready_) return;
  if (BrushSlider->value() != lastValue_) {
    lastValue_ = BrushSlider->value();
    shownFor_ = 0.0f;
    place();
    Preview->object().setActive(true);
  } else if (shownFor_ >= 0.0f) {
    shownFor_ += Engine::current().deltaTime();
    if (shownFor_ >= kShowSeconds) {
      shownFor_ = -1.0f;
      Preview->object().setActive(false);
    }
  }
  // A window that draws on demand must come back to hide the preview.
  if (shownFor_ >= 0.0f) Engine::current().requestFrameAt(Engine::current().time() + (kShowSeconds - shownFor_));
}

// The stamp's size and the card's centre, from the surface's place on the
// screen through the main camera.
void BrushPreview::place() {
  const auto brush = Card->Eraser ? Card->Eraser->mainTexture() : nullptr;
  Camera* camera = Card->MainCamera ? Card->MainCamera : Camera::main();
  RectTransform* rect = Preview->object().getComponent<RectTransform>();
  Canvas* canvas = Preview->object().getComponentInParent<Canvas>();
  // imageSize.x is a divisor below, so zero must not get past this line.
  if (!brush || !camera || !rect || !canvas || !Card->Surface || Card->imageSize.x <= 0.0f) return;
  if (!Preview->sprite || Preview->sprite->texture() != brush) Preview->sprite = Sprite::create(brush);
  const glm::vec3 centre = Card->Surface->position();
  const glm::vec3 left = camera->worldToScreenPoint(centre - glm::vec3(Card->boundsSize.x * 0.5f, 0.0f, 0.0f));
  const glm::vec3 right = camera->worldToScreenPoint(centre + glm::vec3(Card->boundsSize.x * 0.5f, 0.0f, 0.0f));
  // Example: a card 540 screen pixels wide with a 1080-pixel picture gives 0.5; a 100-pixel brush
  // at BrushScale 0.6 then covers 30 screen pixels, or 15 canvas units at a scaleFactor of 2.
  const float screenPerSurfacePixel = std::abs(right.x - left.x) / Card->imageSize.x;
  const float scale = canvas->scaleFactor();
  const glm::vec2 stamp =
      glm::vec2(brush->width(), brush->height()) * glm::abs(Card->BrushScale) * screenPerSurfacePixel / scale;
  const glm::vec3 middle = camera->worldToScreenPoint(centre);
  // With both anchors on one point the rect does not stretch with its parent, so sizeDelta is its
  // full size.
  rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
  rect->pivot = glm::vec2(0.5f);
  rect->sizeDelta = stamp;
  rect->anchoredPosition = glm::vec2(middle.x, middle.y) / scale;
}

}  // namespace pel
