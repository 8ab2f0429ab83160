// TimeLapse: keeps what the player scratched since the picture was opened
// and replays it, faster, onto a clean cover.
//
// Every hole and line the card draws is recorded (StrokeRecording) with the
// mode and brush scale of the moment; undo and redo drop and restore the
// last stroke (DropLastStroke / RestoreStroke, bound beside the undo
// buttons), and RecordFill notes an "everything revealed" made by code
// (within the stroke that runs then, as the undo history takes it). A load
// is a step of the undo history too: LoadStrokes keeps the recording it
// replaces, an undo that reaches the load brings that one back and a redo
// the loaded one (the last kKeptLoads loads are kept).
// Replay clears the mask and redraws the recording at kSpeed recorded frames
// per frame (faster for long recordings, so a replay never lasts much more
// than kLongestReplayFrames), skipping the pauses between strokes, a replay
// frame's lines batched into as few draws as they allow; the card
// takes no input meanwhile and gets its mode and brush scale back at the
// end, when Progress measures again. A replay ends on the mask as it was
// before it (kept aside when it starts), so it never changes the picture.
// EndReplay ends a replay at once the same way; EndAnyReplay ends the one
// that runs, if any: whatever reads or changes the picture (save, load,
// undo, redo, restart, leaving, pattern, pen and eraser, share, export)
// calls it first, and a press on the card during a replay ends it and
// scratches as usual.
// Whoever films the replay is told after each replay step has drawn
// (onReplayStep) and once the replay has ended and the card is back as it
// was (onReplayEnd); while holdReplay says so, the replay waits a frame
// instead of stepping; replayFraction() says how far the replay has got.
// The percentage follows the replay every measureEvery-th step (a film, whose
// frames do not show it, asks for fewer measures).
// SaveStrokes (bound to ScratchUI's onSaved) writes the recording beside the
// saved state, as "<data folder>/strokes/<state's file name>.strokes",
// through a temporary file and a rename (one that cannot be written is
// removed, so no earlier recording stands beside the new state); LoadStrokes
// (onLoaded) reads it back after a load, so a replay shows how the saved
// state was made (files of the earlier text format too). A missing stroke
// file gives an empty recording; a damaged or cut-off one is one error line
// and the strokes that could be read before the damage.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/stroke_listener.h"
#include "engine/stroke_recording.h"
#include "platform/render/render_target.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class EraseProgress;
class ScratchCard;
class obj_ScratchUI;

namespace pel {

class TimeLapse : public Component {
 public:
  static constexpr int kSpeed = 4;
  static constexpr int kLongestReplayFrames = 360;
  static constexpr const char* kStrokesFolder = "strokes";
  // Loads whose recording an undo can bring back: as many as the undo
  // history keeps steps.
  static constexpr std::size_t kKeptLoads = 64;

  ScratchCard* Card = nullptr;
  EraseProgress* Progress = nullptr;
  obj_ScratchUI* ScratchUI = nullptr;

  static void describe(TypeBuilder<TimeLapse>& t);

  void onScreenOpen() override;
  void onFrame() override;
  void onDestroyed() override;

  void Replay();
  void EndReplay();
  static void EndAnyReplay();
  void SaveStrokes();
  void LoadStrokes();
  void DropLastStroke();
  void RestoreStroke();
  void RecordFill();

  bool replaying() const { return cursor_ >= 0; }
  // 0 when the replay starts, 1 when its last event is drawn.
  float replayFraction() const;
  std::function<void()> onReplayStep;
  std::function<void()> onReplayEnd;
  std::function<bool()> holdReplay;
  int measureEvery = 1;
  const StrokeRecording& recording() const { return recording_; }
  std::string strokesPath() const;

 private:
  void record(StrokeEvent event);
  void replayStep();
  void finishReplay();
  void draw(const StrokeEvent& event);
  // The number of the recording's last stroke (0 when empty).
  int lastStroke() const;

  StrokeListener strokes_;
  StrokeRecording recording_;
  int frame_ = 0;
  bool inStroke_ = false;
  // Replay state: the next event, the recorded frame reached, the step.
  int cursor_ = -1;
  int replayFrame_ = 0;
  int step_ = kSpeed;
  int stepsTaken_ = 0;
  int savedMode_ = 0;
  glm::vec2 savedScale_{1.0f};
  bool savedInput_ = true;
  std::shared_ptr<RenderTarget> before_;
  // A recording and the number of the last stroke a load put in place: for
  // a load that can be undone, the recording before it and the loaded
  // one's last stroke; for a load undone, the loaded recording.
  struct LoadStep {
    StrokeRecording recording;
    int strokes = 0;
  };
  std::vector<LoadStep> loads_;
  std::vector<LoadStep> undoneLoads_;
  // The time-lapse whose replay runs.
  static inline TimeLapse* running_ = nullptr;
};

}  // namespace pel
