// VideoEncoder: writes equally sized RGBA frames as a film at a fixed frame
// rate, the file appearing at its path only once it is complete.
//
// open() checks the size (positive, even) and opens the platform's encoder:
// H.264 in MP4 on the desktop (FFmpeg's libraries), the browser's own encoder
// in the web build (H.264 in MP4 where the browser's encoder offers it, VP8 in
// WebM otherwise; the browser is asked as the program starts and counts as
// offering WebM only until it has answered). Each
// added frame is width × height × 4 bytes, bottom row first (as read back from
// a render target). finish() ends the film: the desktop encoder completes at
// once, the browser's later, so callers poll state(). The film is written
// beside its path and renamed into place when complete; a failure at any
// point is one error line (video_log), state Failed and no file at the path.
// Destroying an encoder that has not finished abandons the film the same way.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace pel {

class VideoEncoder {
 public:
  enum class State { Writing, Finishing, Done, Failed };

  // An encoder writing to `path`, or null after an error line.
  static std::unique_ptr<VideoEncoder> open(const std::string& path, int width, int height, int framesPerSecond);
  // The file name ending of the films this platform writes now (".mp4", ".webm").
  static std::string fileExtension();

  virtual ~VideoEncoder() = default;
  // Adds one frame; false (and Failed) when it could not be encoded.
  virtual bool addFrame(std::span<const std::uint8_t> rgbaBottomRowFirst) = 0;
  // Ends the film; see state() for when it is complete.
  virtual void finish() = 0;
  virtual State state() const = 0;
  // True while frames wait to be encoded and the next should wait.
  virtual bool busy() const { return false; }
  // How many frames have been added.
  virtual int frames() const = 0;
};

}  // namespace pel
