// obj_adPanel: the panel that promotes two sibling apps of the same maker.
//
// openPanl() (a button of the layout) shows the panel's own screen object,
// hidePanl() (its close button) hides it. onAppLing1() / onAppLing2() pass
// "onAppLing" / "onAppLing2" to the debug-log hook, open the first / second
// sibling app's Android store page, then hide the panel (also when nothing
// opens the link). The four store pages are deployment values read when the
// component is made; the iOS pages are not opened on this platform.
#pragma once

#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class obj_adPanel : public pel::Component {
 public:
  obj_adPanel();

  const std::string APP_URL_ANDROID;
  const std::string APP_URL_IOS;
  const std::string APP_URL_ANDROID2;
  const std::string APP_URL_IOS2;

  static void describe(pel::TypeBuilder<obj_adPanel>& t);

  void openPanl();
  void hidePanl();
  void onAppLing1();
  void onAppLing2();
};
