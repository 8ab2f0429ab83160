/*
 * Prepares the run's saved data behind the first screen and sends the player on to the gallery or
 * a store page. onScreenOpen leans on setUpData, whose guard g_isStart lives in util_SaveData and
 * not in the component, so coming back to this screen does not repeat a load that worked.
 */
#include "screens/gallery/go_Start.h"

#include "deployment/deployment.h"
#include "net/registration_run.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/resources.h"
#include "state/util.h"
#include "state/util_SaveData.h"

go_Start::go_Start()
    : APP_URL_ANDROID(pel::deployment().storeLinks.siblingAndroid),
      APP_URL_IOS(pel::deployment().storeLinks.siblingIos),
      APP_URL_ANDROID2(pel::deployment().storeLinks.thisAppAndroid),
      APP_URL_IOS2(pel::deployment().storeLinks.thisAppIos) {}

void go_Start::describe(pel::TypeBuilder<go_Start>& t) {
  t.op("onStart", &go_Start::onStart)
      .op("onAppLing1", &go_Start::onAppLing1)
      .op("onAppLing2", &go_Start::onAppLing2);
}

void go_Start::onScreenOpen() {
  pel::Resources::unloadUnused();
  if (!setUpData()) return;
  pel::RegisterThisRun();
}

bool go_Start::setUpData() {
  if (util_SaveData::g_isStart != 0) return false;
  util_SaveData::g_isStart = 1;
  // A failed load reopens the guard so that a later call can try again. The result is still true,
  // because it reports that this call made the attempt, not that it succeeded.
  if (!util_SaveData::initData()) util_SaveData::g_isStart = 0;
  return true;
}

void go_Start::onStart() { pel::Engine::current().loadScene("S_Main"); }

void go_Start::onAppLing1() {
  util::showAppXLog("onAppLing");
  util::OpenLink(APP_URL_ANDROID);
}

void go_Start::onAppLing2() {
  util::showAppXLog("onAppLing2");
  util::OpenLink(APP_URL_ANDROID2);
}

void go_Start::StartAtt() {}

void go_Start::CallbackFunction(int) {}
