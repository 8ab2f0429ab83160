// FilmExport: the scratch screen's "Film": the time-lapse as a film to share.
//
// ExportFilm starts TimeLapse's replay and films it: after each replay step
// the artwork as it then stands (drawArtwork: the pattern of Pattern
// through Card's mask, under the cover) becomes one frame at
// kFramesPerSecond, and once the replay has put the card back, the finished
// picture stays for kEndingSeconds more. A replay lasts at most
// TimeLapse::kLongestReplayFrames steps, so a film never runs past 13 s
// however long the recording; a short one plays at the replay's own speed.
// The replay waits while the encoder is busy (the browser's encodes behind
// the page). The film (VideoEncoder: H.264 in MP4 on the desktop; from the
// browser's encoder on the web, H.264 in MP4 where it offers H.264, VP8 in
// WebM otherwise) has the mask's size (made even) and is written as
// "film<ending>" in the data folder, then shared like the picture, with the
// screen's share text and this app's store link.
//
// Toast tells the player what happens: how far the film has got while it is
// made, that it was shared or saved to the downloads where the browser
// could not share it (named after the picture and the time, "<id>-film",
// share/share_name.h), or that the share sheet did not take it
// (kFilmNotSharedText), or why there is none: nothing recorded yet
// (kNothingToFilmText), or a film that could not be made (kFilmFailedText:
// no encoder, a frame that cannot be drawn, a full disk; each also an error
// line, and no file is left). ExportFilm does nothing while a replay or a
// film is already running.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/render_target.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/video/video_encoder.h"

class ScratchCard;
class obj_toast;

namespace pel {

class TimeLapse;

inline constexpr const char* kNothingToFilmText = "Nothing to film yet: scratch first";
inline constexpr const char* kFilmFailedText = "The film could not be made";
inline constexpr const char* kFilmSharedText = "Film shared";
inline constexpr const char* kFilmDownloadedText = "Film saved to your downloads";
inline constexpr const char* kFilmNotSharedText = "The film could not be shared";

class FilmExport : public Component {
 public:
  static constexpr int kFramesPerSecond = 30;
  static constexpr int kEndingSeconds = 1;
  // While filming, the screen's percentage follows every this many steps.
  static constexpr int kMeasureEvery = 8;

  ScratchCard* Card = nullptr;
  SpriteRenderer* Pattern = nullptr;
  pel::TimeLapse* TimeLapse = nullptr;
  obj_toast* Toast = nullptr;

  static void describe(TypeBuilder<FilmExport>& t);

  void ExportFilm();
  void onFrame() override;
  void onDestroyed() override;

  bool filming() const { return encoder_ != nullptr; }
  // "<data folder>/film<ending>" of the data folder in force.
  static std::string filmPath();

 private:
  // The artwork as it stands, added as `count` frames; false after a failure.
  bool addArtwork(int count);
  void endReplay();
  void fail();
  void say(const std::string& text);
  void unhook();
  void releaseCanvas();

  std::unique_ptr<VideoEncoder> encoder_;
  std::string path_;
  // The artwork of the step filmed, drawn and read back.
  std::shared_ptr<RenderTarget> canvas_;
  std::vector<std::uint8_t> frame_;
  int width_ = 0;
  int height_ = 0;
  int shownPercent_ = -1;
};

}  // namespace pel
