// StrokeUndo: undo and redo of the scratch screen's strokes.
//
// One step is one stroke: from the first finger (or the mouse button) going
// down on the card until no finger is left on it, in pen or eraser mode,
// under the picture or the plain cover. A load and a reveal of the rest are
// steps too: BeforeChange (bound before the load replaces the mask) keeps
// the mask as it stands, and RecordChange (bound after a load and after the
// reveal) makes the whole change one step, or part of the stroke that runs
// through it. Undo puts the mask back as it was before the step, at once;
// Redo brings the step back. A new stroke drops the steps that were undone.
// Any other new mask (a restart, a new picture) starts an empty history; a
// pattern choice leaves it alone. The history keeps the touched rectangle
// of each step (MaskHistory), at least 32 steps. After an undo or redo Progress, when set, measures again (and
// may complete again). UndoButton and RedoButton, when set, are interactable
// and fully drawn only when there is something to undo or redo.
#pragma once

#include <memory>

#include "engine/mask_history.h"
#include "engine/stroke_listener.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/ui/button.h"

class EraseProgress;
class ScratchCard;

namespace pel {

class StrokeUndo : public Component {
 public:
  ScratchCard* Card = nullptr;
  EraseProgress* Progress = nullptr;
  Button* UndoButton = nullptr;
  Button* RedoButton = nullptr;

  static void describe(TypeBuilder<StrokeUndo>& t);

  void onScreenOpen() override;
  void onFrame() override;
  void onDestroyed() override;

  void Undo();
  void Redo();
  void BeforeChange();
  void RecordChange();

  const MaskHistory& history() const { return history_; }

 private:
  void follow();
  void showButtons();
  void measure();
  void onStrokeFrame();
  void onHole(glm::vec2 position);
  void onLine(glm::vec2 start, glm::vec2 end);
  // The mask pixels a stamp centred anywhere on start..end can reach.
  PixelRect reach(glm::vec2 start, glm::vec2 end) const;

  MaskHistory history_;
  StrokeListener strokes_;
  std::shared_ptr<RenderTarget> mask_;
  // The mask changed outside the history: take a fresh copy before the next
  // stroke draws.
  bool stale_ = true;
};

}  // namespace pel
