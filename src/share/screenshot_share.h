// The screenshot share and its capture-only test: frame tasks that a screen's
// component starts (pel::Component::startTask) from its share buttons.
//
// ScreenshotShareTask(tweetText, tweetURL, afterShare, onFailure, region,
// name), its first step run at once by startTask:
//   1. imgPath = the data folder's "image.png"; "_Share image.png" goes to the
//      app's discarding log hook (log::discard);
//   2. imgPath is deleted, so that its existence can only mean a new capture;
//      when something is still there afterwards the task fails (below);
//   3. a capture to "image.png" is asked for: of the whole screen, or only of
//      `region` (screen pixels, clipped to the screen) when one is given; it
//      is written at the end of the frame, so the first check never finds it;
//   4. check, in this step and then once per frame: while imgPath does not
//      exist, wait for the next frame; once it does, hand tweetText, tweetURL
//      and imgPath to the share sheet (platform/share/share_sheet.h), with
//      `name` as the name the picture takes where it is kept under one (see
//      share_name.h), call afterShare (when set) and end.
// A share fails when the old file cannot be deleted, the capture cannot be
// written (a full disk, say) or the share sheet cannot take the picture: it
// ends at once after the error line and calls onFailure (when set) instead of afterShare, so a failed
// press is dropped rather than left waiting for a later capture.
// ScreenshotTestTask() is steps 1 to 4 without the hand-off: it ends once the
// file exists or the capture failed. Destroying the owner's object (leaving
// or reloading the screen) ends a task unshared.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/render/region_copy.h"
#include "platform/runtime/task.h"

namespace pel {

class ShareSheet;

// The screenshot's file name in the persistent data folder.
inline constexpr const char* kScreenshotFileName = "image.png";
// What a screen tells the user when its share failed.
inline constexpr const char* kShareFailedText = "Failed to save data";
// What a screen's toast says after a share that `sheet` took: "Shared", and
// where the copy went when it placed one (lastPlaced, the home folder shown
// as "~"); "Saved to your
// downloads" when it could only download the picture.
std::string sharedText(const ShareSheet& sheet);
// The screenshot's full path in the data folder now in force.
std::string ScreenshotPath();

pel::Task ScreenshotShareTask(std::string tweetText, std::string tweetURL, std::function<void()> afterShare = {},
                              std::function<void()> onFailure = {}, std::optional<pel::PixelRect> region = std::nullopt,
                              std::string name = {});
pel::Task ScreenshotTestTask();

}  // namespace pel
