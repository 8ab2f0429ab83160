// BackClosesPanel: the back key closes the top panel of a screen, as its own
// close button would.
//
// On an object that stays shown. Closers are the panels' close (or cancel)
// buttons, from the bottom panel to the top one. On a frame tick in which
// the back key went down, the last closer that is shown is clicked (its
// bindings run: the panel hides as the user's tap would hide it); with no
// closer shown the key is left to the screen. It is a back key user
// (Input::addBackKeyUser) while a closer is shown, so that the browser's
// back button closes the panel instead of leaving the page.
#pragma once

#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/ui/button.h"

namespace pel {

class BackClosesPanel : public Component {
 public:
  std::vector<Button*> Closers;

  static void describe(TypeBuilder<BackClosesPanel>& t);

  void onCreated() override;
  void onDestroyed() override;
  void onFrame() override;

 private:
  Button* topCloser() const;
};

}  // namespace pel
