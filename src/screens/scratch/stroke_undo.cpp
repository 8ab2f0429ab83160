/*
 * Feeds the card's strokes into a MaskHistory and drives the undo and redo buttons from it. Before
 * a stroke draws, onStrokeFrame makes sure the history holds a copy of the mask; each hole or line
 * then marks the rectangle it can touch, and onFrame closes the step once the card is no longer
 * being scratched. Changes made in one go pass through BeforeChange and RecordChange instead,
 * called in that order around the change. mask_ and stale_ say which mask the history belongs to
 * and whether it still needs a fresh copy.
 */
#include "screens/scratch/stroke_undo.h"
#include "screens/scratch/time_lapse.h"

#include <algorithm>
#include <cmath>

#include "engine/brush_stamp.h"
#include "engine/erase_progress.h"
#include "engine/scratch_card.h"
#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "platform/ui/graphic.h"
#include "screens/scratch/scratch_screen_log.h"

namespace pel {

void StrokeUndo::describe(TypeBuilder<StrokeUndo>& t) {
  t.field("Card", &StrokeUndo::Card)
      .field("Progress", &StrokeUndo::Progress)
      .field("UndoButton", &StrokeUndo::UndoButton)
      .field("RedoButton", &StrokeUndo::RedoButton)
      .op("Undo", &StrokeUndo::Undo)
      .op("Redo", &StrokeUndo::Redo)
      .op("BeforeChange", &StrokeUndo::BeforeChange)
      .op("RecordChange", &StrokeUndo::RecordChange);
}

void StrokeUndo::onScreenOpen() {
  if (!Card) log::error(pel::scratch_screen_log::kFieldNotSet, "StrokeUndo.Card on " + object().path());
  strokes_.onStrokeFrame = [this] { onStrokeFrame(); };
  strokes_.onHole = [this](glm::vec2 p) { onHole(p); };
  strokes_.onLine = [this](glm::vec2 a, glm::vec2 b) { onLine(a, b); };
  follow();
  showButtons();
}

void StrokeUndo::onDestroyed() { strokes_.unhook(); }

void StrokeUndo::onFrame() {
  // Comes first, so that a replaced mask empties the history before the buttons are set from its
  // counts.
  follow();
  if (history_.strokeOpen() && !Card->IsScratching()) history_.endStroke();
  showButtons();
}

// Keeps the hooks on the card's current input tracker and notices a new mask.
void StrokeUndo::follow() {
  if (!Card) return;
  // mask_ shares ownership of the old mask, so a new one cannot turn up at the same address and go
  // unnoticed.
  if (Card->RenderTarget != mask_) {
    mask_ = Card->RenderTarget;
    // Only empties the history; the copy of the new mask waits until a stroke or BeforeChange
    // needs it.
    history_.reset(nullptr);
    stale_ = true;
  }
  strokes_.follow(Card);
}

// Raised before each of a stroke's draws: the shadow must be the mask as it
// stands before the stroke's first stamp.
void StrokeUndo::onStrokeFrame() {
  if (!stale_) return;
  // The mask may have been replaced since the last tick, so mask_ is brought up to date before it
  // is copied.
  follow();
  history_.reset(mask_);
  stale_ = false;
}

void StrokeUndo::onHole(glm::vec2 position) { history_.touch(reach(position, position)); }

void StrokeUndo::onLine(glm::vec2 start, glm::vec2 end) { history_.touch(reach(start, end)); }

// Works in card units and then scales to mask pixels. With a 1000 x 1000 card, a 500 x 500 mask
// and a reach of 10, a line from (100, 200) to (140, 200) covers 45..75 by 95..105, widened to
// 44..76 by 94..106: the rectangle {44, 94, 32, 12}. It is not clipped to the mask here, and it is
// empty without a brush, mask or card size.
PixelRect StrokeUndo::reach(glm::vec2 start, glm::vec2 end) const {
  const std::optional<BrushStamp> stamp = brushStamp(*Card);
  if (!stamp || !mask_ || Card->imageSize.x <= 0 || Card->imageSize.y <= 0) return {};
  const glm::vec2 half = stamp->reach();
  const glm::vec2 perPixel(mask_->width() / Card->imageSize.x, mask_->height() / Card->imageSize.y);
  const glm::vec2 low = (glm::min(start, end) - half) * perPixel;
  const glm::vec2 high = (glm::max(start, end) + half) * perPixel;
  // One pixel more on each side: a stamp's edge may touch the pixel beyond.
  const int x0 = static_cast<int>(std::floor(low.x)) - 1, y0 = static_cast<int>(std::floor(low.y)) - 1;
  const int x1 = static_cast<int>(std::ceil(high.x)) + 1, y1 = static_cast<int>(std::ceil(high.y)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

void StrokeUndo::Undo() {
  // A replay draws on the same mask and copies the kept picture back when it ends, so it must end
  // before the history changes the mask.
  TimeLapse::EndAnyReplay();
  if (history_.undo()) measure();
  showButtons();
}

void StrokeUndo::Redo() {
  TimeLapse::EndAnyReplay();
  if (history_.redo()) measure();
  showButtons();
}

void StrokeUndo::measure() {
  if (!Progress) return;
  Progress->ResetProgress();
  Progress->UpdateProgress();
}

void StrokeUndo::BeforeChange() {
  follow();
  // When the history is not stale it already follows the mask, and a reset would throw away its
  // steps.
  if (!stale_) return;
  history_.reset(mask_);
  stale_ = false;
}

void StrokeUndo::RecordChange() {
  if (!Card) return;
  const bool newMask = Card->RenderTarget != mask_;
  // Must be updated here: otherwise the next follow() would take the mask for an unknown one and
  // empty the history.
  mask_ = Card->RenderTarget;
  if (stale_) {
    // Nothing kept from before the change: it starts the history.
    history_.reset(mask_);
    stale_ = false;
  } else if (!newMask || history_.adopt(mask_)) {
    // A load or a fill can change any pixel, so the whole mask is marked instead of a rectangle.
    history_.touchAll();
    // With a finger still down the step stays open and becomes part of that stroke; onFrame closes
    // it later.
    if (!Card->IsScratching()) history_.endStroke();
  }
  strokes_.follow(Card);
  showButtons();
}

void StrokeUndo::showButtons() {
  auto show = [](Button* button, bool usable) {
    if (!button) return;
    button->interactable = usable;
    const float alpha = usable ? 1.0f : 0.35f;
    if (Graphic* look = button->object().getComponent<Graphic>()) look->color.a = alpha;
    // Only direct children are dimmed with the button; deeper ones keep their alpha.
    for (const auto& part : button->object().children())
      if (Graphic* look = part->getComponent<Graphic>()) look->color.a = alpha;
  };
  show(UndoButton, history_.undoCount() > 0);
  show(RedoButton, history_.redoCount() > 0);
}

}  // namespace pel
