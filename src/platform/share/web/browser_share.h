// The share sheet and the link opener of the browser build.
//
// BrowserShareSheet reads the picture from the data folder and offers the
// message and the picture to the Web Share API (the phone's own share
// sheet). Where the browser cannot share files, or the tap that asked for
// the share no longer counts as one (the browser's user activation ran out,
// as for a film made over many seconds) the picture is downloaded
// instead, as the share's name with the picture's ending ("pelloria" when
// it has none), the message is copied to the clipboard when the browser
// allows it, and lastHandover() says Download. A share sheet that refuses
// later (other than the user cancelling) downloads the picture too. A
// picture that cannot be read is an error line and nothing offered.
//
// BrowserLinkOpener opens the link in a new tab, without giving the new
// page a handle on the app's page (noopener).
//
// The browser build has neither the desktop share sheet nor the desktop
// opener (there are no programs to start): these two are in force there,
// shareSheet() and linkOpener() give them unless another was set.
#pragma once

#include <string>
#include <string_view>

#include "platform/share/link_opener.h"
#include "platform/share/share_sheet.h"

namespace pel {

class BrowserShareSheet : public ShareSheet {
 public:
  bool share(std::string_view text, std::string_view link, const std::string& imagePath,
             std::string_view name = {}) override;
  Handover lastHandover() const override { return handover_; }

 private:
  Handover handover_ = Handover::Sheet;
};

class BrowserLinkOpener : public LinkOpener {
 public:
  void open(std::string_view url) override;
};

}  // namespace pel
