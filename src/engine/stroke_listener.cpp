/*
 * Moves a set of callbacks from one input tracker to the next, comparing both card and tracker so
 * that repeated calls do nothing while neither changes, and keeps the tokens needed to remove
 * them.
 */
#include "engine/stroke_listener.h"

#include "engine/scratch_card.h"

namespace pel {

void StrokeListener::follow(ScratchCard* card) {
  ScratchCardInput* input = card ? card->cardInput.get() : nullptr;
  if (card == card_ && input == input_) return;
  unhook();
  card_ = card;
  input_ = input;
  if (!input_) return;
  // Callbacks are checked only while hooking: one set later stays unheard until the tracker
  // changes, and a registered one must not be emptied.
  if (onStrokeFrame) startToken_ = input_->OnScratchStart.add([this] { onStrokeFrame(); });
  if (onHole) holeToken_ = input_->OnScratchHole.add([this](glm::vec2 p) { onHole(p); });
  if (onLine) lineToken_ = input_->OnScratchLine.add([this](glm::vec2 a, glm::vec2 b) { onLine(a, b); });
  if (onPressWhileOff) pressToken_ = input_->OnPressWhileOff.add([this] { onPressWhileOff(); });
}

void StrokeListener::unhook() {
  // A tracker the card has replaced is gone with its handlers.
  if (input_ && card_ && card_->cardInput.get() == input_) {
    if (startToken_) input_->OnScratchStart.remove(startToken_);
    if (holeToken_) input_->OnScratchHole.remove(holeToken_);
    if (lineToken_) input_->OnScratchLine.remove(lineToken_);
    if (pressToken_) input_->OnPressWhileOff.remove(pressToken_);
  }
  card_ = nullptr;
  input_ = nullptr;
  startToken_ = holeToken_ = lineToken_ = pressToken_ = 0;
}

}  // namespace pel
