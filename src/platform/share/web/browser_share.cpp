/*
 * Shares pictures and films from the browser and opens links in a new tab. share() reads the file
 * into memory, derives a type and a download name from its ending, and passes both to a script
 * function that either offers the file to the browser's share sheet or downloads it at once. The
 * script's return value decides what handover_ records. A sheet or opener set by the app takes
 * precedence over the browser's own.
 */
#include "platform/share/web/browser_share.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include <emscripten.h>

#include "platform/share/share_log.h"
#include "platform/storage/files.h"

namespace {
// clang-format off
// 1: offered to the browser's share sheet; 2: downloaded at once.
EM_JS(int, pelloriaShareFile, (const char* text, const char* link, const std::uint8_t* bytes, int size,
                               const char* name, const char* type), {
  const message = UTF8ToString(text);
  const url = UTF8ToString(link);
  const file = new File([HEAPU8.slice(bytes, bytes + size)], UTF8ToString(name), {type: UTF8ToString(type)});
  const download = () => {
    const href = URL.createObjectURL(file);
    const a = document.createElement("a");
    a.href = href;
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(href), 60000);
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(url ? message + " " + url : message).catch(() => {});
    if (Module.pelloriaShared) Module.pelloriaShared("download");
  };
  const data = {text: message, files: [file]};
  if (url) data.url = url;
  // The share sheet opens only within a tap's activation (a film made over
  // many seconds comes after it has run out): without one it would refuse.
  const activation = navigator.userActivation;
  const mayOpen = !activation || activation.isActive;
  if (mayOpen && navigator.share && navigator.canShare && navigator.canShare(data)) {
    // The promise settles after 1 has been returned. AbortError means the user dismissed the
    // sheet, so nothing is saved; any other rejection falls back to the download.
    navigator.share(data).then(() => { if (Module.pelloriaShared) Module.pelloriaShared("share"); },
                               (e) => { if (e && e.name === "AbortError") return; download(); });
    return 1;
  }
  download();
  return 2;
});

EM_JS(void, pelloriaOpenTab, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});
// clang-format on
}  // namespace

namespace pel {
namespace {
// Null stands for the browser's own sheet. Being a function-local static, the slot is initialised
// on first use, whatever the order of static initialisers.
ShareSheet*& chosenSheet() {
  static ShareSheet* sheet = nullptr;
  return sheet;
}
LinkOpener*& chosenOpener() {
  static LinkOpener* opener = nullptr;
  return opener;
}
}  // namespace

ShareSheet& shareSheet() {
  static BrowserShareSheet browser;
  ShareSheet* chosen = chosenSheet();
  return chosen ? *chosen : browser;
}

void setShareSheet(ShareSheet* sheet) { chosenSheet() = sheet; }

LinkOpener& linkOpener() {
  static BrowserLinkOpener browser;
  LinkOpener* chosen = chosenOpener();
  return chosen ? *chosen : browser;
}

void setLinkOpener(LinkOpener* opener) { chosenOpener() = opener; }

bool BrowserShareSheet::share(std::string_view text, std::string_view link, const std::string& imagePath,
                              std::string_view name) {
  std::vector<std::uint8_t> picture;
  // An empty file counts as unreadable, so the script never gets a zero size.
  if (!files::readBytes(imagePath, picture) || picture.empty()) {
    log::error(share_log::kPictureUnreadable, imagePath);
    return false;
  }
  const std::string message(text), url(link);
  // A picture, or a film.
  const std::string extension = std::filesystem::path(imagePath).extension().string();
  const char* type = extension == ".webm" ? "video/webm" : extension == ".mp4" ? "video/mp4" : "image/png";
  // With no name, "a/film.mp4" becomes "pelloria.mp4"; the name "cat" with a file lacking an
  // ending becomes "cat.png".
  const std::string fileName =
      (name.empty() ? std::string("pelloria") : std::string(name)) + (extension.empty() ? std::string(".png") : extension);
  // The script copies the bytes out of the heap before it returns, so these local buffers may go
  // while the sheet is still open.
  const int how = pelloriaShareFile(message.c_str(), url.c_str(), picture.data(), static_cast<int>(picture.size()),
                                    fileName.c_str(), type);
  handover_ = how == 2 ? Handover::Download : Handover::Sheet;
  return true;
}

void BrowserLinkOpener::open(std::string_view url) {
  // UTF8ToString reads up to a zero byte, which a string_view need not have, hence the copy.
  const std::string target(url);
  pelloriaOpenTab(target.c_str());
}

}  // namespace pel
