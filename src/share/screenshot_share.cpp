/*
 * Takes a screenshot into one fixed file and hands it to the share sheet once it appears. Both
 * tasks begin with startCapture and then poll, a frame at a time, for either the file or the
 * failure flag they share with the capture's callback.
 */
#include "share/screenshot_share.h"

#include <memory>
#include <utility>

#include "platform/render/screen_capture.h"
#include "platform/share/share_sheet.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "share/screenshot_share_log.h"

namespace pel {
namespace {

// Steps 1 to 3: the old file removed and a new capture asked for, whose
// failure sets `failed`; false (after an error line) when the old file cannot
// be removed.
bool startCapture(const std::string& imgPath, const std::shared_ptr<bool>& failed,
                  std::optional<pel::PixelRect> region = std::nullopt) {
  pel::log::discard(std::string("_Share ") + kScreenshotFileName);
  // A failed delete alone is no error, since there may have been no old picture; only a path still
  // taken stops the share.
  if (!pel::files::deleteFile(imgPath) && pel::files::pathTaken(imgPath)) {
    pel::log::error(screenshot_share_log::kOldScreenshotNotDeleted, imgPath);
    return false;
  }
  // The callback holds its own reference to the flag, so it can still write there after the task
  // has been destroyed.
  pel::captureScreenshot(kScreenshotFileName, [failed](bool written) { *failed = !written; }, region);
  return true;
}

}  // namespace

std::string ScreenshotPath() { return pel::paths::dataFolder() + "/" + kScreenshotFileName; }

pel::Task ScreenshotShareTask(std::string tweetText, std::string tweetURL, std::function<void()> afterShare,
                              std::function<void()> onFailure, std::optional<pel::PixelRect> region,
                              std::string name) {
  const std::string imgPath = ScreenshotPath();
  const auto failed = std::make_shared<bool>(false);
  if (startCapture(imgPath, failed, region)) {
    while (!*failed && !pel::files::fileExists(imgPath)) co_await pel::NextFrame{};
    // The wait also ends on a failed capture, so the flag is tested again before sharing.
    if (!*failed && pel::shareSheet().share(tweetText, tweetURL, imgPath, name)) {
      if (afterShare) afterShare();
      co_return;
    }
  }
  // Reached from a refused start, a failed capture and a refused hand-over alike.
  if (onFailure) onFailure();
}

pel::Task ScreenshotTestTask() {
  const std::string imgPath = ScreenshotPath();
  const auto failed = std::make_shared<bool>(false);
  if (!startCapture(imgPath, failed)) co_return;
  while (!*failed && !pel::files::fileExists(imgPath)) co_await pel::NextFrame{};
}

std::string sharedText(const ShareSheet& sheet) {
  if (sheet.lastHandover() == Handover::Download) return "Saved to your downloads";
  const std::string placed = sheet.lastPlaced();
  return placed.empty() ? std::string("Shared") : "Shared. A copy is in " + pel::paths::withHomeAsTilde(placed);
}

}  // namespace pel
