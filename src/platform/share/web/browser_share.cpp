/*
 * Passes the picture and the message to JavaScript in the page, which offers them to the browser's
 * share function or falls back to a download. The pointers given to it are used only during the
 * call: the strings are converted and the picture bytes are sliced into a copy, so the promise
 * callbacks that run later need nothing from the C++ side. A null static pointer means that the
 * browser's own sheet or opener is in force.
 */
#include "platform/share/web/browser_share.h"

#include <cstdint>
#include <vector>

#include <emscripten.h>

#include "platform/share/share_log.h"
#include "platform/storage/files.h"

namespace {
// clang-format off
EM_JS(void, pelloriaShareFile, (const char* text, const char* link, const std::uint8_t* png, int size), {
  const message = UTF8ToString(text);
  const url = UTF8ToString(link);
  const file = new File([HEAPU8.slice(png, png + size)], "pelloria.png", {type: "image/png"});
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
  if (navigator.share && navigator.canShare && navigator.canShare(data)) {
    // A share the user cancels is rejected as AbortError and ends there, with no download and no
    // call to Module.pelloriaShared. Any other rejection goes on to download().
    navigator.share(data).then(() => { if (Module.pelloriaShared) Module.pelloriaShared("share"); },
                               (e) => { if (e && e.name === "AbortError") return; download(); });
  } else {
    download();
  }
});

EM_JS(void, pelloriaOpenTab, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});
// clang-format on
}  // namespace

namespace pel {
namespace {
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

void BrowserShareSheet::share(std::string_view text, std::string_view link, const std::string& imagePath) {
  std::vector<std::uint8_t> picture;
  // An empty file counts as unreadable too, so no File without bytes is offered.
  if (!files::readBytes(imagePath, picture) || picture.empty()) {
    log::error(share_log::kPictureUnreadable, imagePath);
    return;
  }
  // A string_view need not end in a zero byte, but UTF8ToString reads up to one, hence these
  // copies.
  const std::string message(text), url(link);
  pelloriaShareFile(message.c_str(), url.c_str(), picture.data(), static_cast<int>(picture.size()));
}

void BrowserLinkOpener::open(std::string_view url) {
  const std::string target(url);
  pelloriaOpenTab(target.c_str());
}

}  // namespace pel
