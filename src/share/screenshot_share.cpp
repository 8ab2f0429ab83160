#include "share/screenshot_share.h"

#include <filesystem>
#include <utility>

#include "platform/log/log.h"
#include "platform/render/screen_capture.h"
#include "platform/share/share_sheet.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "state/util.h"

namespace {

// Steps 1 to 3: the old file removed and a new capture asked for; false
// (after an error line) when the old file cannot be removed.
bool startCapture(const std::string& imgPath) {
  util::showAppXLog(std::string("_Share ") + kScreenshotFileName);
  if (!pel::files::deleteFile(imgPath)) {
    std::error_code ec;
    if (std::filesystem::symlink_status(imgPath, ec).type() != std::filesystem::file_type::not_found) {
      pel::log::error("share: cannot delete the old screenshot " + imgPath);
      return false;
    }
  }
  pel::captureScreenshot(kScreenshotFileName);
  return true;
}

}  // namespace

std::string ScreenshotPath() { return pel::paths::dataFolder() + "/" + kScreenshotFileName; }

pel::Task ScreenshotShareTask(std::string tweetText, std::string tweetURL, std::function<void()> afterShare) {
  const std::string imgPath = ScreenshotPath();
  if (!startCapture(imgPath)) co_return;
  while (!pel::files::fileExists(imgPath)) co_await pel::NextFrame{};
  pel::shareSheet().share(tweetText, tweetURL, imgPath);
  if (afterShare) afterShare();
}

pel::Task ScreenshotTestTask() {
  const std::string imgPath = ScreenshotPath();
  if (!startCapture(imgPath)) co_return;
  while (!pel::files::fileExists(imgPath)) co_await pel::NextFrame{};
}
