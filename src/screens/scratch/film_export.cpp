/*
 * Turns a time-lapse replay into a video by hooking into it. ExportFilm opens the encoder,
 * installs callbacks on TimeLapse and starts the replay; each step then adds one frame, and the
 * replay's end adds the closing still and tells the encoder to finish. From then on onFrame polls
 * the encoder until it is done or has failed, and shares the film or reports the failure. encoder_
 * doubles as the sign that a film is running, so a path that ends the film has to reset it.
 */
#include "screens/scratch/film_export.h"

#include <cmath>
#include <cstring>

#include "deployment/deployment.h"
#include "engine/artwork.h"
#include "engine/scratch_card.h"
#include "panels/obj_toast.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/share/share_sheet.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "screens/scratch/scratch_screen_log.h"
#include "screens/scratch/time_lapse.h"
#include "share/share_name.h"
#include "share/share_texts.h"

namespace pel {

void FilmExport::describe(TypeBuilder<FilmExport>& t) {
  t.field("Card", &FilmExport::Card)
      .field("Pattern", &FilmExport::Pattern)
      .field("TimeLapse", &FilmExport::TimeLapse)
      .field("Toast", &FilmExport::Toast)
      .op("ExportFilm", &FilmExport::ExportFilm);
}

std::string FilmExport::filmPath() { return paths::dataFolder() + "/film" + VideoEncoder::fileExtension(); }

void FilmExport::say(const std::string& text) {
  if (Toast) Toast->show(text);
}

void FilmExport::ExportFilm() {
  if (filming() || !TimeLapse || TimeLapse->replaying()) return;
  if (!Card || !Card->RenderTarget || !Pattern || !Pattern->sprite()) {
    log::error(pel::scratch_screen_log::kNothingToExport, "FilmExport");
    say(kFilmFailedText);
    return;
  }
  if (TimeLapse->recording().empty()) {
    say(kNothingToFilmText);
    return;
  }
  // 4:2:0 films have even sides.
  width_ = Card->RenderTarget->width() & ~1;
  // Clearing the lowest bit rounds down to even: 1081 becomes 1080, and 1080 stays.
  height_ = Card->RenderTarget->height() & ~1;
  // Kept: the browser's answer on the format it offers may come in meanwhile.
  path_ = filmPath();
  encoder_ = VideoEncoder::open(path_, width_, height_, kFramesPerSecond);
  if (!encoder_) {
    say(kFilmFailedText);
    return;
  }
  // No real percentage is -1, so the first poll reports progress even at 0%.
  shownPercent_ = -1;
  TimeLapse->onReplayStep = [this] {
    if (!addArtwork(1)) fail();
  };
  TimeLapse->onReplayEnd = [this] { endReplay(); };
  TimeLapse->holdReplay = [this] { return encoder_ && encoder_->busy(); };
  TimeLapse->measureEvery = kMeasureEvery;
  TimeLapse->Replay();
  // If no replay is running after the call, no step or end would come to complete the film, so it
  // is given up here.
  if (!TimeLapse->replaying()) fail();
}

bool FilmExport::addArtwork(int count) {
  if (!encoder_) return false;
  // One target for the whole film, read straight into one frame buffer: the
  // encoder takes the colours and leaves the alpha.
  if (!canvas_) canvas_ = RenderTarget::create(Card->RenderTarget->width(), Card->RenderTarget->height());
  if (!drawArtwork(*Card, Pattern->sprite()->texture(), canvas_) || !canvas_->readRgba8(frame_)) {
    log::error(pel::scratch_screen_log::kArtworkNotDrawn, "FilmExport");
    return false;
  }
  const int canvasWidth = canvas_->width();
  if (canvasWidth != width_ || canvas_->height() != height_) {
    // An odd side loses its last column or row; each row moves down to its
    // place in the even frame, never over a row still to move.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    // Example: a 5 by 3 target makes a 4 by 2 film, so rows shrink from 20 bytes to 16 and row 1
    // moves from byte 20 to byte 16. Row 0 is already in place. Source and destination can
    // overlap, which memmove allows and memcpy does not.
    for (int y = 1; y < height_; ++y)
      std::memmove(&frame_[static_cast<std::size_t>(y) * row],
                   &frame_[static_cast<std::size_t>(y) * canvasWidth * 4], row);
    frame_.resize(row * static_cast<std::size_t>(height_));
  }
  for (int i = 0; i < count; ++i)
    if (!encoder_->addFrame(frame_)) return false;
  return true;
}

void FilmExport::endReplay() {
  unhook();
  if (!encoder_) return;
  // The still is drawn once and added 30 times: 30 frames a second for 1 second.
  if (!addArtwork(kFramesPerSecond * kEndingSeconds)) {
    fail();
    return;
  }
  releaseCanvas();
  encoder_->finish();
}

void FilmExport::onFrame() {
  if (!encoder_) return;
  switch (encoder_->state()) {
    case VideoEncoder::State::Writing:
    case VideoEncoder::State::Finishing: {
      // After the replay the figure stays at 100 while the encoder finishes its work.
      const int percent = TimeLapse && TimeLapse->replaying()
                              ? static_cast<int>(std::floor(TimeLapse->replayFraction() * 100.0f))
                              : 100;
      if (percent != shownPercent_) {
        shownPercent_ = percent;
        say("Making the film\xe2\x80\xa6 " + std::to_string(percent) + "%");
      }
      // A window that draws on demand would otherwise stop calling onFrame, and the encoder's end
      // would go unnoticed.
      Engine::current().requestFrame();
      return;
    }
    case VideoEncoder::State::Failed:
      fail();
      return;
    case VideoEncoder::State::Done:
      // Reset before sharing, so filming() is already false whatever the share sheet answers.
      encoder_.reset();
      if (!shareSheet().share(kScratchShareText, deployment().storeLinks.thisAppAndroid, path_,
                              pictureShareName("film")))
        say(kFilmNotSharedText);
      else
        say(shareSheet().lastHandover() == Handover::Download ? kFilmDownloadedText : kFilmSharedText);
      return;
  }
}

void FilmExport::fail() {
  unhook();
  releaseCanvas();
  encoder_.reset();  // abandons the film: nothing is left at its path
  say(kFilmFailedText);
}

// Gives TimeLapse back for plain replays, with a measurement at every step again. Running it a
// second time changes nothing, so the end, a failure and the destruction can each call it.
void FilmExport::unhook() {
  if (!TimeLapse) return;
  TimeLapse->onReplayStep = nullptr;
  TimeLapse->onReplayEnd = nullptr;
  TimeLapse->holdReplay = nullptr;
  TimeLapse->measureEvery = 1;
}

void FilmExport::releaseCanvas() {
  if (canvas_) canvas_->release();
  canvas_.reset();
  frame_ = {};
}

void FilmExport::onDestroyed() {
  // The callbacks hold a pointer to this component, so they must be gone before it is.
  unhook();
  releaseCanvas();
  encoder_.reset();
}

}  // namespace pel
