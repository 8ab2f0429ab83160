#include "screens/scratch/time_lapse.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/erase_progress.h"
#include "engine/scratch_card.h"
#include "platform/log/log.h"
#include "platform/render/region_copy.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "screens/scratch/obj_ScratchUI.h"
#include "screens/scratch/scratch_screen_log.h"

namespace pel {

void TimeLapse::describe(TypeBuilder<TimeLapse>& t) {
  t.field("Card", &TimeLapse::Card)
      .field("Progress", &TimeLapse::Progress)
      .field("ScratchUI", &TimeLapse::ScratchUI)
      .op("Replay", &TimeLapse::Replay)
      .op("SaveStrokes", &TimeLapse::SaveStrokes)
      .op("LoadStrokes", &TimeLapse::LoadStrokes)
      .op("DropLastStroke", &TimeLapse::DropLastStroke)
      .op("RestoreStroke", &TimeLapse::RestoreStroke)
      .op("RecordFill", &TimeLapse::RecordFill);
}

void TimeLapse::onScreenOpen() {
  if (!Card) log::error(pel::scratch_screen_log::kFieldNotSet, "TimeLapse.Card on " + object().path());
  strokes_.onHole = [this](glm::vec2 p) { record({StrokeEvent::Kind::Hole, 0, 0, 0, {}, p, p}); };
  strokes_.onLine = [this](glm::vec2 a, glm::vec2 b) { record({StrokeEvent::Kind::Line, 0, 0, 0, {}, a, b}); };
  strokes_.onPressWhileOff = [this] { EndReplay(); };
  strokes_.follow(Card);
}

void TimeLapse::onDestroyed() {
  strokes_.unhook();
  if (running_ == this) running_ = nullptr;
}

void TimeLapse::EndReplay() {
  if (replaying()) finishReplay();
}

void TimeLapse::EndAnyReplay() {
  if (running_) running_->EndReplay();
}

void TimeLapse::onFrame() {
  // frame_ stands still during a replay, so the time spent watching does not count as a pause in
  // the recording.
  if (replaying()) {
    replayStep();
    // Moving: a window that draws on demand keeps drawing.
    if (replaying()) pel::Engine::current().requestFrame();
    return;
  }
  ++frame_;
  // Once the card is no longer being scratched, the next event opens a new stroke.
  if (inStroke_ && Card && !Card->IsScratching()) inStroke_ = false;
  strokes_.follow(Card);
}

void TimeLapse::record(StrokeEvent event) {
  if (replaying() || !Card) return;
  event.frame = frame_;
  event.mode = static_cast<int>(Card->Mode());
  event.scale = Card->BrushScale;
  if (!inStroke_) undoneLoads_.clear();
  recording_.add(event, !inStroke_);
  inStroke_ = true;
}

void TimeLapse::RecordFill() {
  if (replaying()) return;
  // A fill while a stroke runs belongs to that stroke, as the undo history
  // takes it.
  const bool going = Card && Card->IsScratching();
  if (!(inStroke_ && going)) undoneLoads_.clear();
  recording_.add({StrokeEvent::Kind::Fill, frame_, 0, 0, {}, {}, {}}, !(inStroke_ && going));
  inStroke_ = going;
}

void TimeLapse::DropLastStroke() {
  if (replaying()) return;
  if (!loads_.empty() && lastStroke() <= loads_.back().strokes) {
    // The step undone is the load: the recording it replaced comes back.
    undoneLoads_.push_back({std::move(recording_), loads_.back().strokes});
    recording_ = std::move(loads_.back().recording);
    loads_.pop_back();
    inStroke_ = false;
    return;
  }
  recording_.dropLastStroke();
}

void TimeLapse::RestoreStroke() {
  if (replaying()) return;
  if (!recording_.canRestore() && !undoneLoads_.empty()) {
    loads_.push_back({std::move(recording_), undoneLoads_.back().strokes});
    recording_ = std::move(undoneLoads_.back().recording);
    undoneLoads_.pop_back();
    frame_ = std::max(frame_, recording_.endFrame());
    inStroke_ = false;
    return;
  }
  recording_.restoreStroke();
}

int TimeLapse::lastStroke() const {
  return recording_.empty() ? 0 : recording_.events().back().stroke;
}

std::string TimeLapse::strokesPath() const {
  if (!ScratchUI || ScratchUI->m_saveFilePath.empty()) return {};
  // Only the bare file name counts: "saves/pic7.json" gives "pic7" and so "strokes/pic7.strokes"
  // in the data folder.
  std::string name = std::filesystem::path(ScratchUI->m_saveFilePath).stem().string();
  return paths::dataFolder() + "/" + kStrokesFolder + "/" + name + ".strokes";
}

void TimeLapse::SaveStrokes() {
  const std::string path = strokesPath();
  if (path.empty()) {
    log::error(pel::scratch_screen_log::kNoStateForStrokes);
    return;
  }
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (!files::createFolder(folder) || !files::replaceAtomically(path, recording_.encode())) {
    log::error(pel::scratch_screen_log::kNotWritten, path);
    // The earlier strokes belong to the earlier save: a replay after a load
    // shows none rather than another picture's.
    files::deleteFile(path);
  }
}

void TimeLapse::LoadStrokes() {
  // The load is a step of the undo history: undoing it brings this
  // recording back.
  recording_.forgetDropped();
  loads_.push_back({std::move(recording_), 0});
  undoneLoads_.clear();
  recording_ = StrokeRecording();
  inStroke_ = false;
  const std::string path = strokesPath();
  std::vector<std::uint8_t> file;
  if (!path.empty() && files::fileExists(path)) {
    StrokeRecording read;
    if (!files::readBytes(path, file)) {
      log::error(pel::scratch_screen_log::kStrokesIgnored, path);
    } else {
      // A damaged file still replays what could be read of it (the error
      // line is the decoder's).
      StrokeRecording::decode(file, path, read);
      recording_ = std::move(read);
      frame_ = recording_.endFrame();
    }
  }
  loads_.back().strokes = lastStroke();
  if (loads_.size() > kKeptLoads) loads_.erase(loads_.begin());
}

void TimeLapse::Replay() {
  if (replaying() || !Card || !Card->RenderTarget || recording_.empty()) return;
  savedMode_ = static_cast<int>(Card->Mode());
  savedScale_ = Card->BrushScale;
  savedInput_ = Card->InputEnabled;
  Card->InputEnabled = false;
  const RenderTarget& mask = *Card->RenderTarget;
  before_ = RenderTarget::create(mask.width(), mask.height());
  copyRegion(mask, {0, 0, mask.width(), mask.height()}, *before_, {0, 0});
  const int span = recording_.events().back().frame - recording_.events().front().frame + 1;
  step_ = std::max(kSpeed, (span + kLongestReplayFrames - 1) / kLongestReplayFrames);
  Card->ClearInstantly();  // now, so that ending the replay at any moment finds the card as it left it
  cursor_ = 0;
  stepsTaken_ = 0;
  running_ = this;
  replayFrame_ = recording_.events().front().frame;
  // Pressed after this frame's tick: a window that draws on demand must still
  // run the next frame.
  pel::Engine::current().requestFrame();
}

void TimeLapse::replayStep() {
  if (auto hold = holdReplay; hold && hold()) return;
  const auto& events = recording_.events();
  // Pauses between strokes are skipped.
  if (cursor_ < static_cast<int>(events.size()) && events[static_cast<std::size_t>(cursor_)].frame >= replayFrame_ + step_)
    replayFrame_ = events[static_cast<std::size_t>(cursor_)].frame;
  replayFrame_ += step_;
  // A replay frame's lines are drawn together, in as few draws as they allow.
  Card->BeginLines();
  while (cursor_ < static_cast<int>(events.size()) && events[static_cast<std::size_t>(cursor_)].frame < replayFrame_)
    draw(events[static_cast<std::size_t>(cursor_++)]);
  Card->EndLines();
  if (cursor_ >= static_cast<int>(events.size())) {
    finishReplay();
    return;
  }
  // The percentage follows the replay.
  if (Progress && ++stepsTaken_ % std::max(1, measureEvery) == 0) Progress->UpdateProgress();
  // A copy: the hook may change the hooks.
  if (auto hook = onReplayStep) hook();
}

float TimeLapse::replayFraction() const {
  if (!replaying() || recording_.empty()) return 0.0f;
  return static_cast<float>(cursor_) / static_cast<float>(recording_.events().size());
}

void TimeLapse::draw(const StrokeEvent& e) {
  if (e.kind == StrokeEvent::Kind::Fill) {
    Card->FillInstantly();
    return;
  }
  if (static_cast<int>(Card->Mode()) != e.mode) {
    // The lines drawn so far in the mode they were made in.
    Card->EndLines();
    Card->SetMode(static_cast<ScratchMode>(e.mode));
    Card->BeginLines();
  }
  Card->BrushScale = e.scale;
  if (e.kind == StrokeEvent::Kind::Hole)
    Card->ScratchHole(e.a);
  else
    Card->ScratchLine(e.a, e.b);
}

void TimeLapse::finishReplay() {
  cursor_ = -1;
  if (running_ == this) running_ = nullptr;
  if (before_) {
    copyRegion(*before_, {0, 0, before_->width(), before_->height()}, *Card->RenderTarget, {0, 0});
    before_->release();
    before_.reset();
  }
  if (static_cast<int>(Card->Mode()) != savedMode_) Card->SetMode(static_cast<ScratchMode>(savedMode_));
  Card->BrushScale = savedScale_;
  Card->InputEnabled = savedInput_;
  if (Progress) Progress->UpdateProgress();
  if (auto hook = onReplayEnd) hook();
}

}  // namespace pel
