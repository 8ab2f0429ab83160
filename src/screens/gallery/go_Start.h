// go_Start: controller of the start screen, the screen the app opens with.
//
// Its screen-open hook frees unreferenced resources and loads the saved
// picture records once per run: when util_SaveData::g_isStart is 0 it sets it
// to 1 and calls util_SaveData::initData() (a fresh install writes both save
// files, a later run reads them); a failed initData sets g_isStart back to 0
// and shows nothing. After that load it starts the run's one registration
// exchange (net/registration_run.h), which goes on in the background after
// the start screen is gone. setUpData() is that once-per-run load on its own
// (true when this call made it), for a run whose first screen is another
// one (app/start_up.h). onStart() loads the gallery "S_Main".
// onAppLing1() and onAppLing2() pass "onAppLing" / "onAppLing2" to the
// debug-log hook and open a sibling app's store page and this app's own store
// page (deployment values read when the component is made); the start screen
// stays. StartAtt() and CallbackFunction(status) are the app-tracking consent
// hooks of another platform: they do nothing here and nothing calls them.
#pragma once

#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class go_Start : public pel::Component {
 public:
  go_Start();

  // Store pages: a sibling app (Android, iOS) and this app (Android, iOS).
  // Only the two Android pages are opened on this platform.
  const std::string APP_URL_ANDROID;
  const std::string APP_URL_IOS;
  const std::string APP_URL_ANDROID2;
  const std::string APP_URL_IOS2;

  static void describe(pel::TypeBuilder<go_Start>& t);

  // The name of the start screen's layout.
  static constexpr const char* kScreenName = "S_Start";

  // The run's data set-up: the saved picture records, once per run.
  static bool setUpData();

  void onScreenOpen() override;

  // The start button: the gallery replaces the start screen.
  void onStart();
  // The promotion buttons.
  void onAppLing1();
  void onAppLing2();
  // App-tracking consent request and its answer: no effect on this platform.
  void StartAtt();
  void CallbackFunction(int status);
};
