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
  height_ = Card->RenderTarget->height() & ~1;
  encoder_ = VideoEncoder::open(filmPath(), width_, height_, kFramesPerSecond);
  if (!encoder_) {
    say(kFilmFailedText);
    return;
  }
  shownPercent_ = -1;
  TimeLapse->onReplayStep = [this] {
    if (!addArtwork(1)) fail();
  };
  TimeLapse->onReplayEnd = [this] { endReplay(); };
  TimeLapse->holdReplay = [this] { return encoder_ && encoder_->busy(); };
  TimeLapse->Replay();
  if (!TimeLapse->replaying()) fail();
}

bool FilmExport::addArtwork(int count) {
  if (!encoder_) return false;
  const std::shared_ptr<ReadableTexture> artwork = composeArtwork(*Card, Pattern->sprite()->texture());
  if (!artwork) {
    log::error(pel::scratch_screen_log::kArtworkNotDrawn, "FilmExport");
    return false;
  }
  std::vector<std::uint8_t> pixels = artwork->rgba8();
  if (artwork->width() != width_ || artwork->height() != height_) {
    // An odd side loses its last column or row.
    std::vector<std::uint8_t> even(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y)
      std::memcpy(&even[static_cast<std::size_t>(y) * width_ * 4],
                  &pixels[static_cast<std::size_t>(y) * artwork->width() * 4], static_cast<std::size_t>(width_) * 4);
    pixels = std::move(even);
  }
  for (int i = 0; i < count; ++i)
    if (!encoder_->addFrame(pixels)) return false;
  return true;
}

void FilmExport::endReplay() {
  unhook();
  if (!encoder_) return;
  if (!addArtwork(kFramesPerSecond * kEndingSeconds)) {
    fail();
    return;
  }
  encoder_->finish();
}

void FilmExport::onFrame() {
  if (!encoder_) return;
  switch (encoder_->state()) {
    case VideoEncoder::State::Writing:
    case VideoEncoder::State::Finishing: {
      const int percent = TimeLapse && TimeLapse->replaying()
                              ? static_cast<int>(std::floor(TimeLapse->replayFraction() * 100.0f))
                              : 100;
      if (percent != shownPercent_) {
        shownPercent_ = percent;
        say("Making the film\xe2\x80\xa6 " + std::to_string(percent) + "%");
      }
      Engine::current().requestFrame();
      return;
    }
    case VideoEncoder::State::Failed:
      fail();
      return;
    case VideoEncoder::State::Done:
      encoder_.reset();
      if (!shareSheet().share(kScratchShareText, deployment().storeLinks.thisAppAndroid, filmPath(),
                              pictureShareName("film")))
        say(kFilmNotSharedText);
      else
        say(shareSheet().lastHandover() == Handover::Download ? kFilmDownloadedText : kFilmSharedText);
      return;
  }
}

void FilmExport::fail() {
  unhook();
  encoder_.reset();  // abandons the film: nothing is left at its path
  say(kFilmFailedText);
}

void FilmExport::unhook() {
  if (!TimeLapse) return;
  TimeLapse->onReplayStep = nullptr;
  TimeLapse->onReplayEnd = nullptr;
  TimeLapse->holdReplay = nullptr;
}

void FilmExport::onDestroyed() {
  unhook();
  encoder_.reset();
}

}  // namespace pel
