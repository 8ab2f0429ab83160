/*
 * Saves chosen frames as PNG files. The engine's frame counter is checked against the list before
 * a frame, and a match queues a capture that runs once that frame has been drawn.
 */
#include "app/screenshots.h"

#include <algorithm>

#include "app/app_log.h"
#include "platform/log/log.h"
#include "platform/render/png.h"
#include "platform/render/screen_capture.h"
#include "platform/runtime/engine.h"
#include "platform/storage/files.h"

namespace pel::app {

ScreenshotSchedule::ScreenshotSchedule(std::string dir, std::vector<std::int64_t> frames)
    : dir_(std::move(dir)), frames_(std::move(frames)) {}

bool ScreenshotSchedule::prepare() const {
  if (dir_.empty() || files::createFolder(dir_)) return true;
  log::error(screenshots_log::kFolderNotMade, dir_);
  return false;
}

std::string ScreenshotSchedule::fileFor(std::int64_t frame) const {
  return dir_ + "/frame-" + std::to_string(frame) + ".png";
}

void ScreenshotSchedule::beforeFrame(Engine& engine) {
  const std::int64_t frame = engine.frameCount();
  if (std::find(frames_.begin(), frames_.end(), frame) == frames_.end()) return;
  // The callback keeps this, so the schedule must outlive the frame. The number is copied, so the
  // file is named after the frame matched here.
  engine.atEndOfFrame([this, frame] { capture(frame); });
}

void ScreenshotSchedule::capture(std::int64_t frame) {
  const std::string file = fileFor(frame);
  const auto shot = readScreen();
  const auto bytes = shot ? png::encode(*shot) : std::vector<std::uint8_t>{};
  // Empty bytes stand for a failed read or a failed encode. failed_ is never reset, so one lost
  // picture fails a headless run, though later captures are still tried.
  if (bytes.empty() || !files::writeBytes(file, bytes)) {
    log::error(screenshots_log::kNotWritten, file);
    failed_ = true;
    return;
  }
  log::info(screenshots_log::kWritten, file);
}

}  // namespace pel::app
